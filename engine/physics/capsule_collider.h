#pragma once
// An upright capsule (along the object's y axis) `height` end to end, of
// `radius`, centred on `center`: the usual body of a walking character.
#include "engine/physics/collider.h"

namespace ss {

class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other) = default;
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace ss
