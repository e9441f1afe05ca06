#pragma once
// Triangle soup for mesh colliders, shared by every collider that uses it.
// The bounding-volume tree is built once, when the mesh is made (at load),
// never in a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace ss {

class TriangleMesh {
  public:
    // Fails (returns null and fills `error`) when the data is empty or an
    // index is out of range, so a broken content mesh never reaches Bullet.
    static std::shared_ptr<TriangleMesh> Create(std::vector<glm::vec3> vertices,
                                                std::vector<uint32_t> indices,
                                                std::string* error = nullptr);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    btBvhTriangleMeshShape* bulletShape() const { return shape_.get(); }

  private:
    TriangleMesh() = default;

    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace ss
