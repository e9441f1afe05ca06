#pragma once
// A vertex buffer refilled every frame. It grows to the largest frame seen
// and stays that size; each upload orphans the old storage so the driver
// never waits for the GPU to finish reading it.
#include <cstddef>

#include "engine/render/gl_object.h"

namespace ss {

class DynamicBuffer {
  public:
    DynamicBuffer() : buffer_(GlBuffer::Generate()) {}
    // Binds the buffer to GL_ARRAY_BUFFER and uploads `bytes` from `data`.
    void Upload(const void* data, size_t bytes);
    GLuint id() const { return buffer_.id(); }

  private:
    GlBuffer buffer_;
    size_t capacity_ = 0;
};

}  // namespace ss
