/*
 * Keeps an empty vertex array, since a core profile context will not draw without one bound.
 */
#include "platform/render/ScreenTriangle.h"

namespace bf {

ScreenTriangle::ScreenTriangle() { glGenVertexArrays(1, &vao_); }
ScreenTriangle::~ScreenTriangle() { glDeleteVertexArrays(1, &vao_); }

void ScreenTriangle::Draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace bf
