/*
 * Copies CPU geometry into static GL buffers and records their layout in a vertex array, so that
 * binding the array is enough to draw. A GL context must be current.
 */
#include "engine/render/mesh.h"

#include <cstddef>

namespace ss {

Mesh Mesh::Upload(const MeshData& data) {
    Mesh mesh;
    mesh.bounds_ = data.Bounds();
    mesh.indexCount_ = static_cast<int32_t>(data.indices.size());
    mesh.vertexArray_ = GlVertexArray::Generate();
    mesh.vertices_ = GlBuffer::Generate();
    mesh.indices_ = GlBuffer::Generate();
    glBindVertexArray(mesh.vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must already be bound here and be unbound
    // before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call captures the buffer now bound to GL_ARRAY_BUFFER. Locations 0, 1 and 2
    // must match the shaders' inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return mesh;
}

}  // namespace ss
