/*
 * Refills one GL vertex buffer, reallocating its storage at full capacity before each copy.
 */
#include "engine/render/dynamic_buffer.h"

namespace ss {

void DynamicBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    if (bytes > capacity_) {
        // From empty, 10000 bytes grows 4096, 8192, 16384.
        size_t grown = capacity_ ? capacity_ : 4096;
        while (grown < bytes) grown *= 2;
        capacity_ = grown;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace ss
