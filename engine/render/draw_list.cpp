/*
 * Reserves room for a frame's items up front; Clear leaves camera and environment as they were.
 */
#include "engine/render/draw_list.h"

namespace ss {

DrawList::DrawList() {
    meshes_.reserve(1024);
    batches_.reserve(16);
    particles_.reserve(2048);
    worldQuads_.reserve(128);
}

void DrawList::Clear() {
    meshes_.clear();
    batches_.clear();
    particles_.clear();
    worldQuads_.clear();
}

}  // namespace ss
