#pragma once
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"

namespace bf {

struct StreamVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Triangles rebuilt on the CPU every frame (UI quads, lines, particles): one buffer that
// is refilled and drawn per call. Needs a current GL context for its whole life.
class VertexStream {
public:
    // Vertex stage for StreamVertex: passes `vUV` and `vColor`, transforms by uViewProj.
    static constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

    VertexStream();
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    // Uploads the vertices and draws them as triangles with the program in use.
    void Draw(const std::vector<StreamVertex>& vertices) const;

private:
    GLuint vao_ = 0, vbo_ = 0;
};

} // namespace bf
