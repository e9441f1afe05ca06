#pragma once
// A sphere of `radius` (times the object's largest scale) around `center`.
#include "engine/physics/collider.h"

namespace ss {

class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;
    static void Reflect(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void SetRadius(float radius);

    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace ss
