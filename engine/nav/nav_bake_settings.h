#pragma once
// What a navigation mesh is baked with: voxel size, the walking agent's
// size and abilities, tiling and surface simplification. Lengths are metres
// unless a field says cells.
#include <string>

namespace ss {

enum class NavPartition {
    Watershed,  // best-shaped regions; the usual choice
    Monotone,   // fastest, long thin polygons
    Layers,     // good for tiles with many overlapping floors
};

struct NavBakeSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 64;            // cells per tile side
    float regionMinSize = 8.0f;   // cells per side; smaller islands are dropped
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;          // cells
    int vertsPerPoly = 6;               // 3..6
    float detailSampleDistance = 6.0f;  // cells; below 1 means no detail sampling
    float detailSampleMaxError = 1.0f;  // cells of cellHeight
    NavPartition partition = NavPartition::Watershed;
    int threads = 0;  // 0: one per hardware thread

    // Empty when usable, else the first bad field and why.
    std::string Validate() const;
};

}  // namespace ss
