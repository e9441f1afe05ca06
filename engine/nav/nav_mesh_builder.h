#pragma once
// Bakes a tiled Detour navigation mesh from a level's static geometry. Tiles
// are baked on several threads; the caller may run the whole bake on a
// background thread and watch `progress` (see NavMeshJob).
#include "engine/nav/nav_bake_progress.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace ss {

class NavMeshBuilder {
  public:
    explicit NavMeshBuilder(const NavBakeSettings& settings) : settings_(settings) {}

    // A mesh covering the geometry's bounds, or an error: bad settings, no
    // geometry, a district too large for the tile size, a failed tile
    // (named by its tile coordinates), or "cancelled" once `progress` asks.
    // A district with nothing walkable gives a valid mesh with no tiles.
    NavMeshResult Bake(const NavGeometry& geometry, NavBakeProgress* progress = nullptr) const;

  private:
    NavBakeSettings settings_;
};

}  // namespace ss
