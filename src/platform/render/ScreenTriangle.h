#pragma once
#include <epoxy/gl.h>

namespace bf {

// One triangle that covers the viewport, for full-screen passes. Its vertex shader makes
// the corners from gl_VertexID (see kVertexShader), so it needs no vertex data.
class ScreenTriangle {
public:
    // Vertex stage shared by every full-screen pass: gives `vUV` in 0..1.
    static constexpr const char* kVertexShader = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

    ScreenTriangle();
    ~ScreenTriangle();
    ScreenTriangle(const ScreenTriangle&) = delete;
    ScreenTriangle& operator=(const ScreenTriangle&) = delete;

    void Draw() const;

private:
    GLuint vao_ = 0;
};

} // namespace bf
