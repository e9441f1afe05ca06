#pragma once
// Checks one tile of Detour data from a navigation mesh file before Detour
// sees it. Detour trusts its tiles completely: a polygon index past the
// tile's count, a detail mesh without triangles or a bad quantisation factor
// in a file is an out-of-bounds read or undefined behaviour deep inside a
// query, long after loading. So every index, count and number that Detour
// later follows is checked here against the layout Detour's own builder
// writes.
#include <cstddef>
#include <string>

namespace ss {

// The mesh-wide facts a tile is checked against.
struct NavTileLimits {
    int maxPolys = 0;  // polygons one tile may hold (the mesh's polygon id bits)
};

// Coordinates beyond this (in metres) mean a damaged file: a district is a
// few hundred metres, and larger values lose the precision queries need.
inline constexpr float kNavMaxCoordinate = 1.0e6f;
// Tile grid positions beyond this mean a damaged file (and keep Detour's
// neighbour arithmetic, x +- 1, far from overflowing).
inline constexpr int kNavMaxTileCoordinate = 1 << 20;

// Empty when the tile is sound; else what is wrong. `data` is the tile's own
// copy, aligned for Detour's structures (dtAlloc'd), of `size` bytes.
std::string CheckNavTile(const unsigned char* data, size_t size, const NavTileLimits& limits);

}  // namespace ss
