/*
 * Checks vertex and index data, then builds a Bullet triangle shape over it. Create refuses bad
 * data before anything is built, moves the arrays into the mesh and hands Bullet pointers to them,
 * so the mesh must outlive any use of its shape.
 */
#include "engine/physics/triangle_mesh.h"

#include <btBulletDynamicsCommon.h>

namespace ss {

std::shared_ptr<TriangleMesh> TriangleMesh::Create(std::vector<glm::vec3> vertices,
                                                   std::vector<uint32_t> indices,
                                                   std::string* error) {
    auto fail = [&](std::string text) -> std::shared_ptr<TriangleMesh> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (vertices.empty() || indices.empty()) return fail("mesh has no triangles");
    if (indices.size() % 3 != 0) {
        return fail("mesh index count " + std::to_string(indices.size()) +
                    " is not a multiple of 3");
    }
    // With 4 vertices, index 3 passes and 4 is refused; Bullet would otherwise read past the
    // array.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            return fail("mesh index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                        ", past the " + std::to_string(vertices.size()) + " vertices");
        }
    }
    // The constructor is private, so make_shared cannot call it.
    std::shared_ptr<TriangleMesh> mesh(new TriangleMesh());
    // Moved in before the pointers below are taken; resizing either vector later would leave
    // Bullet reading freed memory.
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    // Bullet reads the arrays in place; glm::vec3 is three packed floats.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->array_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh->array_->addIndexedMesh(part, PHY_INTEGER);
    // The shape keeps a plain pointer to array_. Members are destroyed in reverse order, so shape_
    // goes first, then array_, then the vectors.
    mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh->array_.get(), true);
    return mesh;
}

TriangleMesh::~TriangleMesh() = default;

}  // namespace ss
