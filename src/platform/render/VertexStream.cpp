/*
 * Records the StreamVertex layout in a vertex array once, so a draw only has to replace the
 * buffer's contents. The attributes refer to the buffer object rather than its storage, so they
 * survive a change of size.
 */
#include "platform/render/VertexStream.h"

#include <cstddef>

namespace bf {

VertexStream::VertexStream() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attribute = [](GLuint slot, GLint size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(StreamVertex, position));
    attribute(1, 2, offsetof(StreamVertex, uv));
    attribute(2, 4, offsetof(StreamVertex, color));
    glBindVertexArray(0);
}

VertexStream::~VertexStream() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void VertexStream::Draw(const std::vector<StreamVertex>& vertices) const {
    if (vertices.empty())
        return;
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and the upload below goes through it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage on each call lets earlier draws finish with their old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

} // namespace bf
