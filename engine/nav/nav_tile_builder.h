#pragma once
// Bakes one tile of a tiled navigation mesh with Recast: voxelise the
// triangles around the tile, keep where the agent fits, trace regions into
// polygons and pack them as Detour tile data. Safe to run on several
// threads at once for different tiles.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

namespace ss {

// Detour tile data from dtAlloc; whoever holds it frees it with dtFree or
// hands it to dtNavMesh::addTile with DT_TILE_FREE_DATA.
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

class NavTileBuilder {
  public:
    NavTileBuilder(const NavBakeSettings& settings, const NavGeometry& geometry,
                   glm::vec3 boundsMin, glm::vec3 boundsMax);

    // Cells a tile reaches beyond its own edges so that walls just outside it
    // still push its border in.
    int borderCells() const { return borderSize_; }
    float tileWorldSize() const { return settings_.tileSize * settings_.cellSize; }

    // Bakes tile (tx, ty) from the geometry triangles listed in `triangles`.
    // A tile with nothing walkable gives empty data and true; false and
    // `error` on a failure of the bake itself.
    bool Build(int tx, int ty, const std::vector<int>& triangles, NavTileData* out,
               std::string* error) const;

  private:
    NavBakeSettings settings_;
    const NavGeometry& geometry_;
    glm::vec3 boundsMin_;
    glm::vec3 boundsMax_;
    int walkableHeight_;
    int walkableClimb_;
    int walkableRadius_;
    int borderSize_;
};

}  // namespace ss
