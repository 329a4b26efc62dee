/*
 * Draws meshes, skinned figures, sky, lines and particles into a camera's part of a framebuffer
 * with OpenGL, shadowed by one directional light. BeginFrame comes first: it flattens the
 * component lists into per-frame records and picks the shadow light. DrawCamera then runs once per
 * camera and refits the shadow map to that view, so shadowMatrix_ and the map hold only until the
 * next camera. Mesh buffers are cached by mesh uid, filled when first drawn, and freed by EndFrame
 * after the mesh dies. The lists and settings are kept by pointer, so they must outlive the
 * frame's last DrawCamera.
 */
#include "platform/render/ScenePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf {

namespace {

// Has to equal the length of the three uLight arrays in kLitFragment, written there as a plain 8.
// A larger value here would let SetLighting send a count that indexes past them.
constexpr int kMaxLights = 8;

// Attribute slots shared by the lit and the depth programs.
enum Attribute : GLuint {
    // These numbers must match the layout locations in kModelInputs and kLitVertex. One attribute
    // holds at most four floats, so the model matrix takes four slots and the normal matrix three.
    // Skinned meshes give slots 2 and 3 another meaning (colour and joint) in vertex arrays of
    // their own.
    kPosition = 0, kNormal = 1, kUV = 2,
    kModel = 3,      // 3..6, one column each
    kNormalMatrix = 7, // 7..9
    kColor = 10, kEmission = 11,
};

// Per-vertex position and the per-instance model matrix, read by both mesh programs.
constexpr const char* kModelInputs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
)";

// Has no version line because it follows kModelInputs, which carries it. Normals get their own
// matrix, since the model matrix would tilt them under uneven scale. The alpha of vEmission is not
// light: it is the receive-shadows flag, 1 or 0, packed there to save an attribute slot.
constexpr const char* kLitVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vEmission = iEmission;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// Shared by instanced and skinned meshes. Point and spot light falls off as (1 - x*x) squared,
// with x the distance over the range: 0.5625 at half range, exactly 0 at the range. A spot fades
// in over the outer fifth of its cosine span: a 60 degree cone starts at cos 30 = 0.866 and is
// full at 0.893. ShadowFactor averages nine compared taps and counts anything outside the map as
// lit. Linear fog from 10 to 60 leaves half the colour at distance 35.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz: direction toward the light, or position; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightColor[8];     // rgb times intensity; w: range
uniform vec4 uLightSpot[8];      // xyz: spot axis; w: cosine of the half angle
uniform int uShadowLight;        // index of the light with the shadow map, or -1
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform vec4 uFog;               // x: 0 off, 1 linear, 2 exp, 3 exp2; y: density; z: start; w: end
uniform vec3 uFogColor;
out vec4 fragColor;

float ShadowFactor() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
    return lit / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    // A little more ambient from above than from below reads as sky light.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz;
        float attenuation = 1.0;
        if (uLightPosition[i].w > 0.5) {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float distance = length(d);
            toLight = d / max(distance, 1e-4);
            float x = clamp(distance / uLightColor[i].w, 0.0, 1.0);
            attenuation = (1.0 - x * x) * (1.0 - x * x);
            if (uLightPosition[i].w > 1.5) {
                float c = dot(-toLight, uLightSpot[i].xyz);
                attenuation *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), c);
            }
        }
        if (i == uShadowLight && vEmission.a > 0.5)
            attenuation *= mix(1.0, ShadowFactor(), uShadowStrength);
        light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
    }
    vec3 color = vColor.rgb * light + vEmission.rgb;
    if (uFog.x > 0.5) {
        float distance = length(vWorld - uCameraPosition);
        float f;
        if (uFog.x < 1.5)
            f = clamp((uFog.w - distance) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
        else if (uFog.x < 2.5)
            f = exp(-uFog.y * distance);
        else
            f = exp(-(uFog.y * distance) * (uFog.y * distance));
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, vColor.a);
}
)";

// Reads only the position and the model columns, which is why DrawInstances can leave out the
// normal, colour and emission slots when drawing depth only.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// Writes no colour; the rasteriser still stores depth, and that is all the shadow map needs.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Rebuilds each pixel's view direction by unprojecting it on the near and far planes and
// subtracting. The powers below 1 pull the blend toward the horizon: at a height of 0.1 the sky
// colour already weighs about 0.25, and at -0.1 the ground colour about 0.4.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInverseViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec2 ndc = vUV * 2.0 - 1.0;
    vec4 a = uInverseViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Rigid skinning: each vertex moves with one joint, whose world matrix is a uniform.
// Feeds the lit fragment shader the same inputs the instanced vertex shader does.
constexpr const char* kSkinnedInputs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in float aJoint;
uniform mat4 uJoints[32];
uniform mat4 uViewProj;
mat4 JointMatrix() { return uJoints[int(aJoint + 0.5)]; }
)";

// Its outputs must keep the names and types kLitFragment reads, including the shadow flag in the
// alpha of uEmission. What is per instance for plain meshes is a uniform here, so each figure
// needs its own draw call.
constexpr const char* kSkinnedVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uShadowMatrix;
uniform vec4 uTint;
uniform vec4 uEmission;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
void main() {
    mat4 joint = JointMatrix();
    vec4 world = joint * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(joint) * aNormal; // joints turn and move; they are not scaled unevenly
    vColor = aColor * uTint;
    vEmission = uEmission;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// uViewProj is already declared in kSkinnedInputs, which precedes this text, so declaring it again
// here would only repeat it.
constexpr const char* kSkinnedDepthVertex = R"(
void main() { gl_Position = uViewProj * JointMatrix() * vec4(aPosition, 1.0); }
)";

// Particles carry uv in 0..1 and fade to a soft disc; lines carry uv 2 and stay solid.
constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float alpha = 1.0;
    if (vUV.x <= 1.0) {
        float r = length(vUV * 2.0 - 1.0);
        alpha = 1.0 - smoothstep(0.35, 1.0, r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// The six planes of a view-projection matrix, normals pointing inside.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    // glm stores columns, so transposing gives the matrix rows. A point is inside when -w <= x <=
    // w in clip space, and likewise for y and z, which makes each plane the fourth row plus or
    // minus another row. Dividing by the normal's length turns the plane test into a distance in
    // world units, as SphereVisible needs to compare it with a radius.
    glm::mat4 t = glm::transpose(m);
    std::array<Vector4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& p : planes)
        p /= glm::length(Vector3(p));
    return planes;
}

// Drops a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 units
// outside is kept and one 2.5 units outside is culled. A sphere beyond a corner of the view can
// still pass, which costs a draw but loses nothing visible.
bool SphereVisible(const std::array<Vector4, 6>& planes, Vector3 center, float radius) {
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), center) + p.w < -radius)
            return false;
    return true;
}

void SetVertexAttribute(GLuint slot, GLint size, GLsizei stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(slot);
    // The pointer is a byte offset into whatever buffer is bound to GL_ARRAY_BUFFER at this
    // moment, and the vertex array bound now records both. Callers must therefore bind the vertex
    // array and the right buffer first.
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    // A divisor of 1 moves the attribute on once per instance, 0 once per vertex.
    glVertexAttribDivisor(slot, perInstance ? 1 : 0);
}

// Alpha blending or adding light; either way the target's alpha stays opaque.
void SetBlend(bool additive) {
    // The last two factors act on alpha alone. Adding keeps the target's alpha as it is; blending
    // gives a + d * (1 - a), so a source of 0.4 over an opaque target yields 0.4 + 0.6 = 1.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Brings `g` up to `mesh`'s version: (re)fills its vertex and index buffers, with `setLayout`
// describing the vertex format while the buffers are bound. Unchanged meshes cost nothing.
template <class Gpu, class MeshT, class Layout>
Gpu& UploadMesh(Gpu& g, const std::shared_ptr<const MeshT>& owner, Layout setLayout) {
    const MeshT& mesh = *owner;
    // The version is the only sign of change looked at, so edited vertices or indices reach the
    // GPU only if the mesh's version changes with them.
    if (g.version == mesh.version())
        return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    // Held weakly: the cache must not keep a mesh alive, and EndFrame uses the expired reference
    // to find buffers to free.
    g.owner = owner;
    g.version = mesh.version();
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(mesh.vertices[0])),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // Has to run while the vertex buffer is bound, because the attribute pointers capture that
    // binding.
    setLayout();
    // The index buffer binding is part of the vertex array's state, so binding it while g.vao is
    // bound is what lets later draws bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    return g;
}

} // namespace

// Creates GL objects, so a context must be current. GLSL wants the version line first, hence the
// inputs text with that line leads each pair of vertex sources.
ScenePass::ScenePass()
    : lit_("lit", {kModelInputs, kLitVertex}, {kLitFragment}),
      depth_("shadow depth", {kModelInputs, kDepthVertex}, {kDepthFragment}),
      sky_("sky", {ScreenTriangle::kVertexShader}, {kSkyFragment}),
      unlit_("unlit", {VertexStream::kVertexShader}, {kUnlitFragment}),
      skinned_("skinned", {kSkinnedInputs, kSkinnedVertex}, {kLitFragment}),
      skinnedDepth_("skinned shadow depth", {kSkinnedInputs, kSkinnedDepthVertex}, {kDepthFragment}) {
    glGenBuffers(1, &instanceVbo_);
}

// The context must still be current here, or the deletes have nothing to act on.
ScenePass::~ScenePass() {
    for (auto* map : {&meshes_, &skinnedMeshes_})
        for (auto& [uid, m] : *map) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
    glDeleteBuffers(1, &instanceVbo_);
}

void ScenePass::BeginFrame(const Lists& lists, const RenderSettings& settings, float shadowScale) {
    settings_ = &settings;
    lights_ = &lists.lights;
    lines_ = &lists.lines;
    particles_ = &lists.particles;

    static const Material fallback; // white and opaque, for renderers without a material
    drawables_.clear();
    drawables_.reserve(lists.meshes.size());
    for (const MeshRenderer* r : lists.meshes) {
        const Mesh* mesh = r->mesh.get();
        // A renderer without a mesh or without triangles gets no record, so the drawing code can
        // use d.mesh without checking it.
        if (!mesh || mesh->indices.empty())
            continue;
        Drawable d;
        d.renderer = r;
        d.mesh = mesh;
        d.model = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale. With
        // scale (2, 1, 1) a normal (1, 1, 0) becomes (0.5, 1, 0), and the fragment shader brings
        // it back to unit length.
        d.normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        Vector3 localCenter = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
        Vector3 extents = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
        // The columns' lengths are the scales along the three axes; taking the largest makes the
        // sphere enclose the box whichever way it is stretched. Half extents of (1, 1, 1) and
        // scale (2, 1, 1) give a radius of 1.73 * 2 = 3.46.
        float scale = std::max({glm::length(Vector3(d.model[0])), glm::length(Vector3(d.model[1])),
                                glm::length(Vector3(d.model[2]))});
        d.center = Vector3(d.model * Vector4(localCenter, 1));
        d.radius = glm::length(extents) * scale;
        const Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : &fallback;
        d.color = m->finalColor();
        d.emission = m->emission();
        // Compared with the camera's cullingMask. The shift needs a layer from 0 to 31.
        d.layerBit = 1u << r->gameObject().layer();
        d.transparent = m->renderMode != BlendMode::Opaque;
        d.additive = m->renderMode == BlendMode::Additive;
        // See-through meshes never cast, since the depth map could only record them as solid.
        d.castShadows = r->castShadows && !d.transparent;
        d.receiveShadows = r->receiveShadows;
        drawables_.push_back(d);
    }
    // Opaque batches form by mesh; sorting once a frame keeps each camera's pass linear.
    std::sort(drawables_.begin(), drawables_.end(),
              [](const Drawable& a, const Drawable& b) { return a.mesh->uid() < b.mesh->uid(); });

    figures_.clear();
    for (const SkinnedMeshRenderer* r : lists.skinned) {
        if (!r->mesh || r->mesh->indices.empty())
            continue;
        const Material* m = r->material ? r->material.get() : &fallback;
        Skinned f{r, {}, m->finalColor(), m->emission(), 1u << r->gameObject().layer(), r->castShadows,
                  r->receiveShadows};
        // Extra joints are cut off at kMaxJoints, which must not exceed the 32 matrices uJoints
        // holds in the shader.
        int count = std::min(static_cast<int>(r->joints.size()), SkinnedMeshRenderer::kMaxJoints);
        for (int i = 0; i < count; ++i)
            f.joints.push_back(r->JointMatrix(i));
        // Without joints there is no matrix to place the vertices with, so the figure is left out.
        if (!f.joints.empty())
            figures_.push_back(std::move(f));
    }

    // The brightest directional light with shadows on wins; on equal intensity the earlier one in
    // the list stays. It remains null when none qualifies, and DrawCamera then skips the shadow
    // map altogether.
    shadowLight_ = nullptr;
    for (const Light* l : lists.lights)
        if (l->type == LightType::Directional && l->shadows && l->intensity > 0 &&
            (!shadowLight_ || l->intensity > shadowLight_->intensity))
            shadowLight_ = l;
    // A resolution of 2048 at scale 0.5 gives 1024. The floor of 256 keeps a tiny scale from
    // producing an empty map and a division by zero in the texel size.
    shadowSize_ = std::max(256, static_cast<int>(settings.shadowResolution * shadowScale));
}

ScenePass::GpuMesh& ScenePass::Upload(const MeshRenderer& renderer) {
    // operator[] adds an empty entry the first time a uid is seen, and UploadMesh then creates its
    // GL objects. The layout callback runs only when the buffers are refilled.
    return UploadMesh(meshes_[renderer.mesh->uid()], renderer.mesh, [] {
        SetVertexAttribute(kPosition, 3, sizeof(Vertex), offsetof(Vertex, position), false);
        SetVertexAttribute(kNormal, 3, sizeof(Vertex), offsetof(Vertex, normal), false);
        SetVertexAttribute(kUV, 2, sizeof(Vertex), offsetof(Vertex, uv), false);
    });
}

ScenePass::GpuMesh& ScenePass::Upload(const SkinnedMeshRenderer& renderer) {
    return UploadMesh(skinnedMeshes_[renderer.mesh->uid()], renderer.mesh, [] {
        SetVertexAttribute(0, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, position), false);
        SetVertexAttribute(1, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, normal), false);
        SetVertexAttribute(2, 4, sizeof(SkinnedVertex), offsetof(SkinnedVertex, color), false);
        SetVertexAttribute(3, 1, sizeof(SkinnedVertex), offsetof(SkinnedVertex, joint), false);
    });
}

// camera may be null only when depthOnly is set; the test below then looks at castShadows and
// never touches it. The caller must have made program current and set its view-projection.
void ScenePass::DrawSkinned(const Camera* camera, ShaderProgram& program, bool depthOnly, Counters& counters) {
    // Few figures are on screen at once, so they are not culled against the view.
    for (const Skinned& f : figures_) {
        if (depthOnly ? !f.castShadows : !(camera->cullingMask & f.layerBit))
            continue;
        GpuMesh& g = Upload(*f.renderer);
        program.SetArray("uJoints", f.joints.data(), static_cast<int>(f.joints.size()));
        if (!depthOnly) {
            program.Set("uTint", f.tint);
            program.Set("uEmission", Color(f.emission.r, f.emission.g, f.emission.b, f.receiveShadows ? 1.0f : 0.0f));
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        counters.drawCalls++;
        counters.instances++;
    }
}

// The list should arrive with equal meshes side by side: A, A, B takes two calls but A, B, A takes
// three. Opaque lists and casters inherit that grouping from the sort in BeginFrame, while
// see-through ones are ordered by distance and batch only by chance.
void ScenePass::DrawInstances(const std::vector<const Drawable*>& list, bool depthOnly, Counters& counters) {
    // One upload for the whole list, then one call per run of the same mesh.
    instances_.clear();
    instances_.reserve(list.size());
    for (const Drawable* d : list)
        instances_.push_back({d->model, d->normal, d->color,
                              Color(d->emission.r, d->emission.g, d->emission.b, d->receiveShadows ? 1.0f : 0.0f)});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Giving the buffer new storage on each call lets draws already issued keep reading the old
    // data, so the same buffer serves every list of the frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    for (size_t begin = 0; begin < list.size();) {
        size_t end = begin + 1;
        while (end < list.size() && list[end]->mesh == list[begin]->mesh)
            ++end;
        GpuMesh& g = Upload(*list[begin]->renderer);
        glBindVertexArray(g.vao);
        // Upload may have left the mesh's vertex buffer bound, and the attribute pointers below
        // would then read instance data from it.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The run's start goes into the attribute offsets because OpenGL 3.3 has no draw call with
        // a base instance. For a run starting at index 3, instance 0 reads the fourth record.
        size_t base = begin * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            SetVertexAttribute(kModel + c, 4, sizeof(Instance), base + offsetof(Instance, model) + c * sizeof(Vector4),
                               true);
        if (!depthOnly) {
            for (GLuint c = 0; c < 3; ++c)
                SetVertexAttribute(kNormalMatrix + c, 3, sizeof(Instance),
                                   base + offsetof(Instance, normal) + c * sizeof(Vector3), true);
            SetVertexAttribute(kColor, 4, sizeof(Instance), base + offsetof(Instance, color), true);
            SetVertexAttribute(kEmission, 4, sizeof(Instance), base + offsetof(Instance, emission), true);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - begin));
        counters.drawCalls++;
        counters.instances += static_cast<int>(end - begin);
        begin = end;
    }
}

// Must run before SetLighting, which hands shadowMatrix_ and the depth texture to the shaders.
// Needs a non-null shadowLight_, and leaves its own framebuffer bound.
void ScenePass::DrawShadowMap(const Camera& camera, Counters& counters) {
    // Fit a sphere around the part of the view that gets shadows, and look at it from
    // the light. Snapping the centre to whole texels keeps edges still as the view moves.
    float nearPlane = camera.nearClipPlane;
    // Shadows end at shadowDistance or at the far plane, whichever is nearer. The floor of
    // nearPlane + 1 keeps the slice from collapsing when the distance is set below the near plane.
    float farPlane = std::min(camera.farClipPlane, std::max(nearPlane + 1, settings_->shadowDistance));
    Matrix4 proj = camera.projectionMatrix();
    Matrix4 inverse = glm::inverse(proj * camera.viewMatrix());
    // Depth of the shadow distance in clip space of this projection.
    Vector4 farClip = proj * Vector4(0, 0, -farPlane, 1);
    // The corners are unprojected from clip space, so the distance has to be converted to that
    // scale first. It is far from linear: in a standard perspective with planes at 0.3 and 1000, a
    // distance of 50 lands near 0.989.
    float farNdc = farClip.z / farClip.w;
    Vector3 corners[8];
    Vector3 center{0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose left or right, bottom or top, near or far, so the eight values
        // cover each corner once. Dividing by p.w undoes the perspective.
        Vector4 p = inverse * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? farNdc : -1, 1);
        corners[i] = Vector3(p) / p.w;
        center += corners[i] / 8.0f;
    }
    float radius = 0;
    for (Vector3 c : corners)
        radius = std::max(radius, glm::length(c - center));
    // A sphere's size does not change as the camera turns, and rounding up hides small float
    // differences. Both keep the texel size constant, without which the snapping below would not
    // hold edges still.
    radius = std::ceil(radius);

    Vector3 dir = Vec3::Normalized(shadowLight_->transform().forward());
    // lookAt breaks down when the up vector is parallel to the view direction, so a light shining
    // almost straight up or down uses forward instead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward : Vec3::up;
    Matrix4 lightView = glm::lookAt(Vector3{0, 0, 0}, dir, up);
    float texel = 2 * radius / shadowSize_;
    Vector3 c = Vector3(lightView * Vector4(center, 1));
    // With a radius of 30 and a 2048 map a texel is 60 / 2048 = 0.0293 units, so a centre at 10.01
    // snaps down to 341 texels, about 9.99.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to 100 units behind the sphere (toward the light) still throw shadows in.
    constexpr float kReach = 100;
    // The light looks down negative z, so -c.z is the centre's distance along its direction. Only
    // the near side gets the extra reach, since casters beyond the sphere cannot shade anything in
    // it.
    Matrix4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - kReach,
                                   -c.z + radius);
    Matrix4 lightViewProj = lightProj * lightView;
    // Maps clip coordinates from -1..1 to the 0..1 that texture lookups and stored depth use.
    Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    // The bias moves receivers toward the light by shadowBias world units.
    Matrix4 nudge = glm::translate(Matrix4(1), -dir * shadowLight_->shadowBias);
    shadowMatrix_ = bias * lightViewProj * nudge;

    shadowMap_.Ensure({shadowSize_, shadowSize_, 0, 0, true, GL_LINEAR});
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
    // sampler2DShadow needs compare mode: a lookup then returns how much of the sample passes the
    // depth test instead of the depth itself. Linear filtering blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    shadowMap_.Bind();
    // glClear obeys the scissor box and the depth mask, so the first must be off and the second on
    // for the whole map to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin blocks must cast from either face
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves. It works alongside the shadowBias nudge and is switched
    // off again at the end so that camera drawing is unaffected.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);

    std::vector<const Drawable*> casters;
    // Culls against the light's box, not the camera's view, because an object out of sight can
    // still throw a shadow into it.
    auto planes = FrustumPlanes(lightViewProj);
    for (const Drawable& d : drawables_)
        if (d.castShadows && SphereVisible(planes, d.center, d.radius))
            casters.push_back(&d);
    depth_.Use();
    depth_.Set("uViewProj", lightViewProj);
    DrawInstances(casters, true, counters);
    if (!figures_.empty()) {
        skinnedDepth_.Use();
        skinnedDepth_.Set("uViewProj", lightViewProj);
        DrawSkinned(nullptr, skinnedDepth_, true, counters);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePass::DrawSky(const Matrix4& viewProj) {
    // The sky is painted behind everything, so it neither tests nor writes depth. Both stay off on
    // return, and DrawCamera turns them on again before the meshes.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.Use();
    sky_.Set("uInverseViewProj", glm::inverse(viewProj));
    sky_.Set("uSky", Vector3(settings_->skyColor.r, settings_->skyColor.g, settings_->skyColor.b));
    sky_.Set("uHorizon", Vector3(settings_->horizonColor.r, settings_->horizonColor.g, settings_->horizonColor.b));
    sky_.Set("uGround", Vector3(settings_->groundColor.r, settings_->groundColor.g, settings_->groundColor.b));
    screen_.Draw();
}

// program must be current. Called for each lit program, as uniforms belong to one program and are
// not shared.
void ScenePass::SetLighting(ShaderProgram& program, const Camera& camera) {
    Vector4 position[kMaxLights], color[kMaxLights], spot[kMaxLights];
    int count = 0, shadowIndex = -1;
    for (const Light* l : *lights_) {
        // Lights that are off take no slot; once eight slots are filled, later lights in list
        // order are ignored.
        if (count == kMaxLights || l->intensity <= 0)
            continue;
        Vector3 forward = Vec3::Normalized(l->transform().forward());
        // The w component tells the shader the kind: 0 directional, 1 point, 2 spot. A directional
        // light stores the direction toward it, hence the minus sign.
        if (l->type == LightType::Directional)
            position[count] = Vector4(-forward, 0);
        else
            position[count] = Vector4(l->transform().position(), l->type == LightType::Point ? 1.0f : 2.0f);
        // The shader divides by the range, so it is kept above zero.
        color[count] = Vector4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                               std::max(l->range, 1e-3f));
        spot[count] = Vector4(forward, std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad));
        // The index counts filled slots, not list positions. It stays -1 when no slot holds the
        // shadow light, and the shader then samples no shadow.
        if (l == shadowLight_)
            shadowIndex = count;
        ++count;
    }
    const RenderSettings& s = *settings_;
    program.Set("uCameraPosition", camera.transform().position());
    program.Set("uAmbient", Vector3(s.ambientLight.r, s.ambientLight.g, s.ambientLight.b));
    program.Set("uLightCount", count);
    if (count) {
        program.SetArray("uLightPosition", position, count);
        program.SetArray("uLightColor", color, count);
        program.SetArray("uLightSpot", spot, count);
    }
    program.Set("uShadowLight", shadowIndex);
    program.Set("uShadowMatrix", shadowMatrix_);
    program.Set("uShadowMap", 0);
    program.Set("uShadowTexel", Vector2(1.0f / shadowSize_));
    program.Set("uShadowStrength", shadowLight_ ? Mathf::Clamp01(shadowLight_->shadowStrength) : 0.0f);
    // The shader compares with 0.5, 1.5 and 2.5, halfway between these whole values, to choose the
    // fog formula.
    float mode = !s.fog ? 0.0f : s.fogMode == FogMode::Linear ? 1.0f : s.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    program.Set("uFog", Vector4(mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance));
    program.Set("uFogColor", Vector3(s.fogColor.r, s.fogColor.g, s.fogColor.b));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowLight_ ? shadowMap_.depthTexture() : 0);
}

// Collects lines and particles as world-space triangles in two lists and draws each list with one
// call, the blended one before the additive one. Expects DrawCamera to have enabled blending and
// depth testing.
void ScenePass::DrawUnlit(const Camera& camera, const Matrix4& viewProj, Counters& counters) {
    unlitAlpha_.clear();
    unlitAdditive_.clear();
    Vector3 eye = camera.transform().position();
    // No material means ordinary alpha blending.
    auto target = [&](const std::shared_ptr<Material>& m) -> std::vector<StreamVertex>& {
        return m && m->renderMode == BlendMode::Additive ? unlitAdditive_ : unlitAlpha_;
    };
    // Soft quads (particles) carry corner uvs for the disc; solid ones (lines) uv 2.
    auto quad = [](std::vector<StreamVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb,
                   bool soft) {
        auto uv = [soft](float u, float v) { return soft ? Vector2(u, v) : Vector2(2, 2); };
        StreamVertex v[4] = {{a, uv(0, 0), ca}, {b, uv(1, 0), ca}, {c, uv(1, 1), cb}, {d, uv(0, 1), cb}};
        // Two triangles sharing the a-c diagonal. ca colours the first edge and cb the second, so
        // a line's colour runs along its length.
        out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    };

    for (const LineRenderer* line : *lines_) {
        if (!(camera.cullingMask & (1u << line->gameObject().layer())))
            continue;
        std::vector<Vector3> points = line->WorldPositions();
        auto& out = target(line->material);
        Color tint = line->material ? line->material->finalColor() : Color::White();
        // The number of segments, at least 1 to avoid dividing by zero. Three points give 2, so
        // the segments cover 0 to 0.5 and 0.5 to 1 of the width and colour ramps.
        float total = static_cast<float>(points.size() > 1 ? points.size() - 1 : 1);
        // Written as i + 1 < size because size - 1 would wrap around for an empty list.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vector3 a = points[i], b = points[i + 1];
            // At right angles to both the segment and the direction to the eye, which turns the
            // flat strip to face the camera.
            Vector3 side = Vec3::Normalized(glm::cross(b - a, eye - (a + b) * 0.5f));
            float ta = i / total, tb = (i + 1) / total;
            float wa = Mathf::LerpUnclamped(line->startWidth, line->endWidth, ta) * 0.5f;
            float wb = Mathf::LerpUnclamped(line->startWidth, line->endWidth, tb) * 0.5f;
            Color ca = Color::Lerp(line->startColor, line->endColor, ta);
            Color cb = Color::Lerp(line->startColor, line->endColor, tb);
            ca = {ca.r * tint.r, ca.g * tint.g, ca.b * tint.b, ca.a * tint.a};
            cb = {cb.r * tint.r, cb.g * tint.g, cb.b * tint.b, cb.a * tint.a};
            quad(out, a - side * wa, a + side * wa, b + side * wb, b - side * wb, ca, cb, false);
        }
    }

    // Alpha-blended particles are sorted far to near; additive ones need no order.
    struct Sprite {
        Vector3 position;
        // distance is measured along the camera's forward axis, not straight to the eye, so it
        // compares directly with the near plane.
        float size, distance;
        Color color;
        bool additive;
    };
    std::vector<Sprite> sprites;
    Vector3 right = camera.transform().right(), up = camera.transform().up(), forward = camera.transform().forward();
    for (const ParticleSystem* ps : *particles_) {
        if (!(camera.cullingMask & (1u << ps->gameObject().layer())))
            continue;
        bool additive = ps->material && ps->material->renderMode == BlendMode::Additive;
        Color tint = ps->material ? ps->material->finalColor() : Color::White();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Vector3 w = ps->WorldPosition(p);
            Color c = ps->ColorOf(p);
            sprites.push_back({w, ps->SizeOf(p), glm::dot(w - eye, forward),
                               {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}, additive});
        }
    }
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
    for (const Sprite& s : sprites) {
        // Sprites at or behind the near plane are dropped whole, before they count toward the
        // particle total.
        if (s.distance <= camera.nearClipPlane)
            continue;
        Vector3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
        quad(s.additive ? unlitAdditive_ : unlitAlpha_, s.position - r - u, s.position + r - u, s.position + r + u,
             s.position - r + u, s.color, s.color, true);
        counters.particles++;
    }

    if (unlitAlpha_.empty() && unlitAdditive_.empty())
        return;
    glDisable(GL_CULL_FACE);
    // Depth testing stays on but writing stops, so solid geometry hides these quads while they
    // never hide one another.
    glDepthMask(GL_FALSE);
    unlit_.Use();
    unlit_.Set("uViewProj", viewProj);
    for (auto* list : {&unlitAlpha_, &unlitAdditive_}) {
        if (list->empty())
            continue;
        SetBlend(list == &unlitAdditive_);
        stream_.Draw(*list);
        counters.drawCalls++;
    }
}

void ScenePass::DrawCamera(const Camera& camera, GLuint targetFbo, int targetWidth, int targetHeight,
                           Counters& counters) {
    Matrix4 view = camera.viewMatrix();
    Matrix4 viewProj = camera.projectionMatrix() * view;
    if (shadowLight_)
        DrawShadowMap(camera, counters);

    // DrawShadowMap bound its own framebuffer, so the target is bound only after it.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    // The camera's rect is a fraction of whatever it draws into, so a scene target at
    // reduced render scale shrinks it in proportion.
    auto x = static_cast<GLint>(std::lround(camera.rect.x * targetWidth));
    auto y = static_cast<GLint>(std::lround(camera.rect.y * targetHeight));
    auto w = static_cast<GLsizei>(std::lround(camera.rect.z * targetWidth));
    auto h = static_cast<GLsizei>(std::lround(camera.rect.w * targetHeight));
    // Rounding can reduce a thin rect to nothing: 0.0003 of 1280 pixels is 0.38, which becomes 0.
    // Nothing is cleared or drawn then.
    if (w <= 0 || h <= 0)
        return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // The viewport does not limit glClear; the scissor box does, and keeps one camera's clear off
    // the pixels of others sharing the target.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // Colour needs no clearing because the sky covers the whole viewport.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(viewProj);
        break;
    case CameraClearFlags::SolidColor: {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the colour already in the target, so this camera draws over earlier ones without being
    // hidden by their depth.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }

    // Opaque first in mesh order, then the see-through ones far to near.
    auto planes = FrustumPlanes(viewProj);
    std::vector<const Drawable*> opaque, transparent;
    for (const Drawable& d : drawables_) {
        if (!(camera.cullingMask & d.layerBit) || !SphereVisible(planes, d.center, d.radius))
            continue;
        (d.transparent ? transparent : opaque).push_back(&d);
    }
    Vector3 eye = camera.transform().position();
    std::sort(transparent.begin(), transparent.end(), [&](const Drawable* a, const Drawable* b) {
        // Measured between the eye and the sphere centres, so the order is per object, not per
        // triangle.
        return glm::length(a->center - eye) > glm::length(b->center - eye);
    });

    // DrawSky may have switched off depth testing and writing; without these lines the meshes
    // after a sky would overlap in draw order.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Meshes wind clockwise as seen in our left-handed world; the eye space mirror flips it.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lit_.Use();
    lit_.Set("uViewProj", viewProj);
    SetLighting(lit_, camera);
    DrawInstances(opaque, false, counters);
    if (!figures_.empty()) {
        skinned_.Use();
        skinned_.Set("uViewProj", viewProj);
        SetLighting(skinned_, camera);
        DrawSkinned(&camera, skinned_, false, counters);
    }

    glEnable(GL_BLEND);
    // Solid surfaces still hide what lies behind them, but see-through ones leave no depth, so a
    // near one cannot cut out another drawn later.
    glDepthMask(GL_FALSE);
    for (size_t begin = 0; begin < transparent.size();) {
        // Runs of one blend mode keep the far-to-near order intact.
        size_t end = begin + 1;
        while (end < transparent.size() && transparent[end]->additive == transparent[begin]->additive)
            ++end;
        SetBlend(transparent[begin]->additive);
        DrawInstances({transparent.begin() + static_cast<std::ptrdiff_t>(begin),
                       transparent.begin() + static_cast<std::ptrdiff_t>(end)},
                      false, counters);
        begin = end;
    }
    DrawUnlit(camera, viewProj, counters);

    // Depth writing must be on again for later depth clears to work, and the scissor off so that
    // it does not clip drawing outside this class.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Unbinding keeps later index buffer bindings from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

// Call it after the frame's last DrawCamera, with the context current. A mesh that is merely not
// drawn keeps its buffers; only one with no remaining owner loses them.
void ScenePass::EndFrame() {
    for (auto* map : {&meshes_, &skinnedMeshes_})
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                // erase returns the next entry, so the loop advances either here or in the else
                // branch, never in both.
                it = map->erase(it);
            } else {
                ++it;
            }
        }
}

} // namespace bf
