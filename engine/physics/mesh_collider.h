#pragma once
// Level geometry as triangles. The mesh is shared (one TriangleMesh for
// every collider that uses it) and built at load. Meant for static objects;
// on a moving body it moves with the body but does not push back.
#include <memory>

#include "engine/physics/collider.h"

namespace ss {

class TriangleMesh;

class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;
    static void Reflect(TypeBuilder<MeshCollider>& t);

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;
    bool AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

  private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace ss
