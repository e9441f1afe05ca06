#pragma once
// Level geometry as triangles. The mesh is shared (one TriangleMesh for
// every collider that uses it) and built at load. Meant for static objects;
// on a moving body it moves with the body but does not push back.
//
// Content gives the mesh with `fromRenderers`: the solids drawn by the
// renderers on the same object (a district's buildings, its road) become
// one triangle mesh, built the first time the collider is placed in the
// world or baked into a navigation mesh, so a whole block of buildings is
// a single static body.
#include <memory>

#include "engine/physics/collider.h"

namespace ss {

class TriangleMesh;

class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;
    static void Reflect(TypeBuilder<MeshCollider>& t);

    // The mesh, built from the renderers first if the content asks for it.
    const std::shared_ptr<const TriangleMesh>& mesh() const;
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

    // Builds a content mesh now, at load, even for a collider that starts
    // switched off (the road waits for a form that rides on it).
    void Awake() override;

    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;
    bool AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

    bool fromRenderers() const { return fromRenderers_; }

  private:
    // Made on first use from const callers (shape building, baking); the
    // object's components are fixed by then.
    mutable std::shared_ptr<const TriangleMesh> mesh_;
    mutable bool built_ = false;
    bool fromRenderers_ = false;
};

}  // namespace ss
