/*
 * Chooses each frame's quality and post-processes its picture, acting as the renderer's frame
 * effects. Volumes and scalers register here; BeginFrame combines the level, the anti-aliasing and
 * the scaler into one FrameQuality, and PostProcess later applies the volume to the drawn scene.
 */
#include "platform/fx/QualitySettings.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/fx/PostProcessStack.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/ResolutionScaler.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace bf {

namespace {

struct Level {
    int antiAliasing;
    float shadowScale;
};
constexpr std::array<Level, QualitySettings::kLevelCount> kLevels{
    {{0, 0.25f}, {0, 0.5f}, {2, 0.5f}, {2, 1}, {4, 1}, {4, 2}}};

template <class T>
void Add(std::vector<T*>& list, T* item) {
    // Registering twice keeps one entry, in its first place.
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

// Installs at once if the renderer already exists; otherwise each frame start tries again.
QualitySettings::QualitySettings(Engine& engine) : engine_(engine) { OnFrameBegin(); }

QualitySettings::~QualitySettings() = default;

void QualitySettings::OnFrameBegin() {
    // Installs itself in the renderer, also when that was added later.
    if (renderer_)
        return;
    renderer_ = engine_.Get<Renderer>();
    if (renderer_)
        renderer_->SetFrameEffects(this);
}

void QualitySettings::OnShutdown() {
    if (!renderer_ || renderer_->frameEffects() != this)
        return;
    // The stack's GL objects have to be released while their context is current.
    if (renderer_->hasWindow())
        renderer_->window()->MakeCurrent();
    ReleaseGraphics();
    renderer_->SetFrameEffects(nullptr);
}

// Rounds down to a supported count: 3 gives 2, 1 gives 0, 8 gives 4.
void QualitySettings::SetAntiAliasing(int samples) { antiAliasing_ = samples >= 4 ? 4 : samples >= 2 ? 2 : 0; }

void QualitySettings::SetQualityLevel(int level) {
    level_ = std::clamp(level, 0, kLevelCount - 1);
    // Replaces any count set earlier through SetAntiAliasing.
    antiAliasing_ = kLevels[level_].antiAliasing;
}

void QualitySettings::Register(PostProcessVolume* v) { Add(volumes_, v); }
void QualitySettings::Unregister(PostProcessVolume* v) { std::erase(volumes_, v); }
void QualitySettings::Register(ResolutionScaler* s) { Add(scalers_, s); }
void QualitySettings::Unregister(ResolutionScaler* s) { std::erase(scalers_, s); }

FrameQuality QualitySettings::BeginFrame(const Camera* camera) {
    FrameQuality q;
    q.msaaSamples = antiAliasing_;
    q.shadowScale = kLevels[level_].shadowScale;
    renderScale_ = 1;
    if (const ResolutionScaler* s = scaler()) {
        // Without a camera the pose is all zeros, which no real pose equals, so the next frame
        // with a camera counts as moving.
        Matrix4 pose = camera ? camera->transform().localToWorldMatrix() : Matrix4(0);
        bool still = camera && pose == lastCameraPose_;
        lastCameraPose_ = pose;
        renderScale_ = std::clamp(still ? s->staticDownsamplingFactor : s->downsamplingFactor,
                                  ResolutionScaler::kMinFactor, 1.0f);
        q.nearestUpscale = s->method == ResolutionScaler::Method::Point;
        if (s->shadowManagement)
            q.shadowScale *= renderScale_;
    }
    q.renderScale = renderScale_;
    return q;
}

GLuint QualitySettings::PostProcess(const SceneImage& scene) {
    const PostProcessVolume* v = volume();
    if (!v || !v->anyEffect())
        return scene.color;
    // Built on first need, as its constructor requires a current GL context.
    if (!stack_)
        stack_ = std::make_unique<PostProcessStack>();
    return stack_->Apply(scene, *v);
}

void QualitySettings::ReleaseGraphics() { stack_.reset(); }

} // namespace bf
