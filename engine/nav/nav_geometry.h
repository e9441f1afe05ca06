#pragma once
// The walkable static geometry of a level as one triangle soup in world space:
// what the navigation mesh is baked from. Which triangles are walkable is
// decided by the bake (slope, clearance), so everything solid goes in here.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace ss {

class NavGeometry {
  public:
    // Appends triangles; `indices` are relative to the first of `vertices`.
    // Returns false (and adds nothing) when an index is out of range or the
    // index count is not a multiple of three.
    bool AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);
    // A solid box with the given centre, half size and rotation about the
    // vertical axis (radians): its top is walkable, its sides block.
    void AddBox(glm::vec3 center, glm::vec3 halfExtents, float yaw = 0.0f);
    // A horizontal rectangle facing up, centred on `center`.
    void AddQuad(glm::vec3 center, float sizeX, float sizeZ);

    // xyz per vertex.
    const std::vector<float>& vertices() const { return vertices_; }
    // Three indices per triangle, counter-clockwise seen from the walkable side.
    const std::vector<int>& indices() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

  private:
    int AddVertex(glm::vec3 v);
    void AddTriangle(int a, int b, int c);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace ss
