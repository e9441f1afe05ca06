#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/solid_source.h"
#include "engine/core/type_builder.h"
#include "engine/physics/solid_triangles.h"
#include "engine/physics/triangle_mesh.h"

namespace ss {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("fromRenderers", &MeshCollider::fromRenderers_);
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    built_ = true;
    Reshape();
}

const std::shared_ptr<const TriangleMesh>& MeshCollider::mesh() const {
    if (built_ || !fromRenderers_) return mesh_;
    built_ = true;
    std::vector<SolidSource*> sources;
    gameObject().GetComponents(sources);
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    PrimitiveSolid solid;
    for (const SolidSource* source : sources) {
        if (source->GetSolid(solid)) AppendSolidTriangles(solid, vertices, indices);
    }
    std::string error;
    mesh_ = TriangleMesh::Create(std::move(vertices), std::move(indices), &error);
    if (!mesh_) {
        log::Error("MeshCollider on '" + gameObject().Path() + "': fromRenderers: " + error +
                   " (no renderer on the object draws a primitive)");
    }
    return mesh_;
}

void MeshCollider::Awake() {
    Collider::Awake();
    mesh();
}

bool MeshCollider::MakeShape(glm::vec3 scale, ShapeDesc& shape) const {
    if (!mesh()) {
        log::Error("MeshCollider on '" + gameObject().Path() +
                   "' has no mesh; left out of physics");
        return false;
    }
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
        log::Error("MeshCollider on '" + gameObject().Path() +
                   "' has a zero scale; left out of physics");
        return false;
    }
    shape = ShapeDesc::Mesh(mesh_, scale);
    return true;
}

bool MeshCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                        std::vector<int>& indices) const {
    if (!mesh()) return false;
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec3& v : mesh_->vertices()) vertices.push_back(transform().TransformPoint(v));
    for (uint32_t i : mesh_->indices()) indices.push_back(base + static_cast<int>(i));
    return true;
}

}  // namespace ss
