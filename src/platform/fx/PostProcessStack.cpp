/*
 * Runs the post-processing passes on a rendered scene and returns the texture of the mixed
 * picture. Apply draws the enabled effects into half-size targets, each pass a full-screen
 * triangle, then one full-size pass reads them together with the scene's colour and depth. Bloom
 * and depth of field share the same two-pass blur. The targets are kept between calls, so the
 * switches passed to the last shader decide which of them count.
 */
#include "platform/fx/PostProcessStack.h"

#include <algorithm>

#include "platform/fx/PostProcessVolume.h"

namespace bf {

namespace {

constexpr const char* kVersion = "#version 330 core\n";

// Reconstructs eye-space positions from the depth buffer; shared by two passes.
constexpr const char* kEyePosition = R"(
uniform sampler2D uDepth;
uniform mat4 uInverseProjection;
vec3 EyePosition(vec2 uv) {
    float d = texture(uDepth, uv).r;
    vec4 p = uInverseProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}
)";

// Estimates how enclosed each point is. The normal comes from the position's screen derivatives
// and is flipped to face the eye, which sits at the origin. Twelve points are tried in the
// hemisphere around it, and one counts as blocked when the stored surface there is nearer the eye
// by at least 2% of the radius. Surfaces far in depth count less: at twice the radius,
// smoothstep(0.5) gives half. Three full hits leave 1 - 3/12 = 0.75, and the empty background
// stays 1.
constexpr const char* kOcclusion = R"(
in vec2 vUV;
uniform mat4 uProjection;
uniform float uRadius;
out vec4 fragColor;
void main() {
    if (texture(uDepth, vUV).r >= 1.0) {
        fragColor = vec4(1.0);
        return;
    }
    vec3 p = EyePosition(vUV);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0)
        n = -n;
    vec3 t = normalize(abs(n.y) < 0.99 ? cross(n, vec3(0.0, 1.0, 0.0)) : cross(n, vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(n, t);
    // A different turn of the sample spiral per pixel hides the banding of few samples.
    float turn = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2832;
    const int kSamples = 12;
    float occluded = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        float h = (float(i) + 0.5) / float(kSamples);
        float a = float(i) * 2.39996 + turn;
        vec3 s = vec3(cos(a) * sqrt(1.0 - h * h), sin(a) * sqrt(1.0 - h * h), h);
        float scale = mix(0.15, 1.0, h * h);
        vec3 q = p + (t * s.x + b * s.y + n * s.z) * uRadius * scale;
        vec4 c = uProjection * vec4(q, 1.0);
        vec2 uv = c.xy / c.w * 0.5 + 0.5;
        float surface = EyePosition(uv).z;
        float inRange = smoothstep(0.0, 1.0, uRadius / max(abs(p.z - surface), 1e-4));
        occluded += (surface >= q.z + 0.02 * uRadius ? 1.0 : 0.0) * inRange;
    }
    fragColor = vec4(vec3(1.0 - occluded / float(kSamples)), 1.0);
}
)";

constexpr const char* kBright = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    // The picture tops out at 1, so the part above the threshold is stretched to 0..1.
    fragColor = vec4(c * clamp((brightness - uThreshold) / max(1.0 - uThreshold, 1e-4), 0.0, 1.0), 1.0);
}
)";

// The centre weight plus twice the other four comes to about 1, so blurring does not change the
// overall brightness.
constexpr const char* kBlur = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep; // one tap apart, in uv
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.194595, 0.121622, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUV).rgb * w[0];
    for (int i = 1; i < 5; ++i)
        c += (texture(uSource, vUV + uStep * float(i)).rgb + texture(uSource, vUV - uStep * float(i)).rgb) * w[i];
    fragColor = vec4(c, 1.0);
}
)";

// The order matters: the blur replaces scene colour first, occlusion darkens the result, bloom
// adds light that occlusion must not dim, and the vignette covers it all. With focus 8 and range
// 6, a point at 11 is half blurred and one at 14 fully; the background counts as very far. At a
// corner r is 1, so a smoothness of 0.45 starts the fade at 0.325 and gives a corner mask of about
// 0.95.
constexpr const char* kCombine = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uOcclusion;
uniform sampler2D uBloom;
uniform sampler2D uBlurred;
uniform int uUseOcclusion;
uniform int uUseBloom;
uniform int uUseDepthOfField;
uniform int uUseVignette;
uniform float uOcclusionIntensity;
uniform float uBloomIntensity;
uniform vec2 uFocus; // distance, range
uniform vec3 uVignette; // intensity, smoothness, aspect
uniform vec3 uVignetteColor;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb;
    if (uUseDepthOfField == 1) {
        float distance = texture(uDepth, vUV).r >= 1.0 ? 1e9 : -EyePosition(vUV).z;
        float blur = clamp(abs(distance - uFocus.x) / max(uFocus.y, 1e-4), 0.0, 1.0);
        c = mix(c, texture(uBlurred, vUV).rgb, blur);
    }
    if (uUseOcclusion == 1)
        c *= pow(texture(uOcclusion, vUV).r, uOcclusionIntensity);
    if (uUseBloom == 1)
        c += texture(uBloom, vUV).rgb * uBloomIntensity;
    if (uUseVignette == 1) {
        vec2 d = (vUV - 0.5) * 2.0 * vec2(mix(1.0, uVignette.z, 0.5), 1.0);
        float r = length(d) / length(vec2(mix(1.0, uVignette.z, 0.5), 1.0));
        float mask = smoothstep(1.0 - uVignette.y * 1.5, 1.1, r);
        c = mix(c, uVignetteColor, clamp(mask * uVignette.x, 0.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
)";

void Bind(int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

// The pieces of a shader are listed in order: the version line has to come first in GLSL, and
// EyePosition with its uDepth must be declared before the code that uses them.
PostProcessStack::PostProcessStack()
    : occlusion_("ambient occlusion", {ScreenTriangle::kVertexShader}, {kVersion, kEyePosition, kOcclusion}),
      bright_("bloom bright pass", {ScreenTriangle::kVertexShader}, {kBright}),
      blur_("blur", {ScreenTriangle::kVertexShader}, {kBlur}),
      combine_("post combine", {ScreenTriangle::kVertexShader}, {kVersion, kEyePosition, kCombine}) {}

void PostProcessStack::Blur(GLuint source, Framebuffer& scratch, Framebuffer& target, float radius) {
    blur_.Use();
    blur_.Set("uSource", 0);
    // The outermost tap is four steps out, so radius 10 gives steps of 2.5 pixels. Below radius 4
    // the step stays at one pixel.
    float spacing = std::max(radius / 4.0f, 1.0f);
    // Blurs sideways into scratch, then up and down into target. The source is no longer read once
    // target is bound, so it may be target's own texture, as bloom does; scratch must differ from
    // both.
    scratch.Bind();
    Bind(0, source);
    blur_.Set("uStep", Vector2(spacing / scratch.width(), 0));
    screen_.Draw();
    target.Bind();
    Bind(0, scratch.colorTexture());
    blur_.Set("uStep", Vector2(0, spacing / target.height()));
    screen_.Draw();
}

GLuint PostProcessStack::Apply(const SceneImage& scene, const PostProcessVolume& v) {
    // Each pass has to overwrite its whole target, so depth, blending, culling and scissor must
    // not reject or mix pixels. This method does not turn them on again.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // A scene one pixel wide would halve to 0, hence the minimum of 1.
    int halfW = std::max(1, scene.width / 2), halfH = std::max(1, scene.height / 2);
    Matrix4 inverseProjection = glm::inverse(scene.projection);

    if (v.ambientOcclusion.enabled) {
        occlusionTarget_.Ensure({halfW, halfH, 0, GL_RGBA8, false, GL_LINEAR});
        occlusionTarget_.Bind();
        occlusion_.Use();
        occlusion_.Set("uDepth", 0);
        occlusion_.Set("uInverseProjection", inverseProjection);
        occlusion_.Set("uProjection", scene.projection);
        occlusion_.Set("uRadius", std::max(v.ambientOcclusion.radius, 0.01f));
        Bind(0, scene.depth);
        screen_.Draw();
    }
    if (v.bloom.enabled) {
        bloomA_.Ensure({halfW, halfH, 0, GL_RGBA8, false, GL_LINEAR});
        bloomB_.Ensure({halfW, halfH, 0, GL_RGBA8, false, GL_LINEAR});
        // The bright parts go into bloomA_, and both blur rounds end there again, with bloomB_ as
        // scratch.
        bloomA_.Bind();
        bright_.Use();
        bright_.Set("uScene", 0);
        bright_.Set("uThreshold", v.bloom.threshold);
        Bind(0, scene.color);
        screen_.Draw();
        // Two widening rounds give a soft halo at half the cost of one wide kernel.
        Blur(bloomA_.colorTexture(), bloomB_, bloomA_, 4);
        Blur(bloomA_.colorTexture(), bloomB_, bloomA_, 10);
    }
    if (v.depthOfField.enabled) {
        dofA_.Ensure({halfW, halfH, 0, GL_RGBA8, false, GL_LINEAR});
        dofB_.Ensure({halfW, halfH, 0, GL_RGBA8, false, GL_LINEAR});
        // The radius is in full-size pixels but the targets are half size: 16 becomes 8, which
        // gives a step of 2.
        Blur(scene.color, dofB_, dofA_, v.depthOfField.blurRadius * 0.5f);
    }

    // The mix needs a target of its own because it reads the scene's colour while drawing.
    output_.Ensure({scene.width, scene.height, 0, GL_RGBA8, false, GL_LINEAR});
    output_.Bind();
    combine_.Use();
    // These unit numbers must match the Bind calls below.
    combine_.Set("uScene", 0);
    combine_.Set("uDepth", 1);
    combine_.Set("uOcclusion", 2);
    combine_.Set("uBloom", 3);
    combine_.Set("uBlurred", 4);
    Bind(0, scene.color);
    Bind(1, scene.depth);
    Bind(2, occlusionTarget_.colorTexture());
    Bind(3, bloomA_.colorTexture());
    Bind(4, dofA_.colorTexture());
    combine_.Set("uInverseProjection", inverseProjection);
    // A switched-off effect can still have a picture from an earlier frame bound, and these flags
    // keep the shader from using it.
    combine_.Set("uUseOcclusion", v.ambientOcclusion.enabled ? 1 : 0);
    combine_.Set("uUseBloom", v.bloom.enabled ? 1 : 0);
    combine_.Set("uUseDepthOfField", v.depthOfField.enabled ? 1 : 0);
    combine_.Set("uUseVignette", v.vignette.enabled ? 1 : 0);
    combine_.Set("uOcclusionIntensity", v.ambientOcclusion.intensity);
    combine_.Set("uBloomIntensity", v.bloom.intensity);
    combine_.Set("uFocus", Vector2(v.depthOfField.focusDistance, v.depthOfField.focusRange));
    combine_.Set("uVignette", Vector3(v.vignette.intensity, v.vignette.smoothness,
                                       static_cast<float>(scene.width) / std::max(scene.height, 1)));
    combine_.Set("uVignetteColor", Vector3(v.vignette.color.r, v.vignette.color.g, v.vignette.color.b));
    screen_.Draw();
    // Only unit 0 is cleared; units 1 to 4 keep their textures bound.
    Bind(0, 0);
    glActiveTexture(GL_TEXTURE0);
    return output_.colorTexture();
}

} // namespace bf
