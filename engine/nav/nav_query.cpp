/*
 * Answers nearest-point and path questions through a Detour query object, allocated in the
 * constructor and freed in the destructor. That object keeps a pointer to the mesh, so the NavMesh
 * must outlive it. FindPath snaps both ends to polygons, searches for a chain of polygons between
 * them, then pulls a line through the chain to get the corners.
 */
#include "engine/nav/nav_query.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"

namespace ss {

namespace {
constexpr int kMaxPathPolys = 1024;
}

NavQuery::NavQuery(const NavMesh& mesh, int maxNodes) : query_(dtAllocNavMeshQuery()) {
    query_->init(&mesh.detour(), maxNodes);
}

NavQuery::~NavQuery() {
    dtFreeNavMeshQuery(query_);
}

bool NavQuery::FindNearest(glm::vec3 point, glm::vec3 halfExtents, glm::vec3* nearest) {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float out[3];
    // Detour can succeed and still find nothing: an empty box leaves the reference at 0, so both
    // are tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, out)) ||
        !ref) {
        return false;
    }
    if (nearest) *nearest = glm::vec3(out[0], out[1], out[2]);
    return true;
}

bool NavQuery::FindPath(glm::vec3 from, glm::vec3 to, glm::vec3 halfExtents,
                        std::vector<glm::vec3>* corners, bool* partial) {
    // Cleared before the first early return, so a failed call leaves no corners of an earlier
    // path.
    corners->clear();
    if (partial) *partial = false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(
            query_->findNearestPoly(&from.x, &halfExtents.x, &filter, &startRef, start)) ||
        !startRef) {
        return false;
    }
    if (dtStatusFailed(query_->findNearestPoly(&to.x, &halfExtents.x, &filter, &endRef, end)) ||
        !endRef) {
        return false;
    }
    // A route longer than the buffer is cut to its first 1024 polygons without a failure status;
    // its last polygon is then not `endRef`, so it counts as partial below.
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return false;
    // A partial path stops in the polygon closest to the goal; aim the last
    // corner at the nearest point of that polygon.
    const bool isPartial = polys[npolys - 1] != endRef;
    if (isPartial) {
        // Replaces `end` itself, so the corner search below treats full and partial paths alike.
        query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    }
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, npolys, straight, nullptr,
                                                nullptr, &ncorners, kMaxPathPolys))) {
        return false;
    }
    corners->reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) {
        // Corners lie packed as x, y, z: corner 2 is read from floats 6, 7 and 8.
        corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    }
    if (partial) *partial = isPartial;
    return true;
}

}  // namespace ss
