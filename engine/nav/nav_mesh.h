#pragma once
// A baked navigation mesh: Detour's tiled polygon mesh plus what it was baked
// for. Built by NavMeshBuilder or read by NavMeshFile; queries and crowds
// hold a reference to it, so it must outlive them.
#include <memory>
#include <string>

#include <glm/glm.hpp>

class dtNavMesh;

namespace ss {

struct NavMeshInfo {
    float cellSize = 0.0f;
    float cellHeight = 0.0f;
    float agentRadius = 0.0f;
    float agentHeight = 0.0f;
    float agentMaxClimb = 0.0f;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

class NavMesh {
  public:
    // Takes ownership of `mesh` (allocated by dtAllocNavMesh).
    NavMesh(dtNavMesh* mesh, const NavMeshInfo& info);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshInfo& info() const { return info_; }
    int tileCount() const;
    int polyCount() const;

    dtNavMesh& detour() { return *mesh_; }
    const dtNavMesh& detour() const { return *mesh_; }

  private:
    dtNavMesh* mesh_;
    NavMeshInfo info_;
};

// A mesh, or why there is none.
struct NavMeshResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    bool ok() const { return mesh != nullptr; }
};

}  // namespace ss
