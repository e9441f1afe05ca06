#pragma once
// Point and path queries on a navigation mesh, for tools, tests and scripts
// that need a path without an agent. One query object per thread.
#include <vector>

#include <glm/glm.hpp>

class dtNavMeshQuery;

namespace ss {

class NavMesh;

class NavQuery {
  public:
    explicit NavQuery(const NavMesh& mesh, int maxNodes = 4096);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    // The point of the mesh nearest to `point` within the box `point` +-
    // `halfExtents`; false when no polygon is that close.
    bool FindNearest(glm::vec3 point, glm::vec3 halfExtents, glm::vec3* nearest);

    // The corners of the shortest path from the mesh point nearest `from` to
    // the one nearest `to`, both ends included. False when either end is off
    // the mesh or no path joins them; when the goal cannot be reached the
    // path ends at the reachable point closest to it and `partial` is set.
    bool FindPath(glm::vec3 from, glm::vec3 to, glm::vec3 halfExtents,
                  std::vector<glm::vec3>* corners, bool* partial = nullptr);

  private:
    dtNavMeshQuery* query_;
};

}  // namespace ss
