/*
 * Frees the owned Detour mesh together with its wrapper, and counts tiles and polygons by walking
 * the mesh's tile slots on every call.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>

namespace ss {

NavMesh::NavMesh(dtNavMesh* mesh, const NavMeshInfo& info) : mesh_(mesh), info_(info) {}

NavMesh::~NavMesh() {
    dtFreeNavMesh(mesh_);
}

int NavMesh::tileCount() const {
    const dtNavMesh& m = *mesh_;
    int count = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        // A slot in Detour's fixed pool that holds no tile has a null header.
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMesh::polyCount() const {
    const dtNavMesh& m = *mesh_;
    int count = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

}  // namespace ss
