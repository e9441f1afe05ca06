#pragma once
// A box `size` across (in the object's scale), centred on `center`.
#include "engine/physics/collider.h"

namespace ss {

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;
    static void Reflect(TypeBuilder<BoxCollider>& t);

    const glm::vec3& size() const { return size_; }
    void SetSize(glm::vec3 size);

    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;
    bool AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace ss
