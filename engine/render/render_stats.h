#pragma once
// What the last frame cost: GL draw calls by pass, triangles submitted and
// items left out by culling.
#include <cstdint>

namespace ss {

struct RenderStats {
    int drawCalls = 0;  // every pass together
    int shadowDrawCalls = 0;
    int sceneDrawCalls = 0;   // lit meshes and batches
    int effectDrawCalls = 0;  // particles and world quads
    int interfaceDrawCalls = 0;
    int64_t triangles = 0;
    int culledItems = 0;
    int particles = 0;

    void Count(int& pass, int64_t tris) {
        ++pass;
        ++drawCalls;
        triangles += tris;
    }
};

}  // namespace ss
