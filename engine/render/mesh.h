#pragma once
// Geometry uploaded to the GPU: one vertex array with its vertex and index
// buffers, and the bounds kept for culling.
#include <cstdint>

#include "engine/render/aabb.h"
#include "engine/render/gl_object.h"
#include "engine/render/mesh_data.h"

namespace ss {

class Mesh {
  public:
    Mesh() = default;
    static Mesh Upload(const MeshData& data);

    GLuint vertexArray() const { return vertexArray_.id(); }
    int32_t indexCount() const { return indexCount_; }
    const Aabb& bounds() const { return bounds_; }

  private:
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    int32_t indexCount_ = 0;
    Aabb bounds_;
};

}  // namespace ss
