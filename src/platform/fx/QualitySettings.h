#pragma once
// Graphics quality of one engine: the anti-aliasing sample count, a quality level with
// its name, and the post-processing and render scale of the scene's PostProcessVolume
// and ResolutionScaler. Add it after the Renderer:
//
//     engine.AddSubsystem<Renderer>(engine, RendererOptions{...});
//     auto& quality = engine.AddSubsystem<QualitySettings>(engine);
//     quality.SetAntiAliasing(4);
//
// Headless it keeps every value and draws nothing.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/render/FrameEffects.h"

namespace bf {

class Engine;
class PostProcessStack;
class PostProcessVolume;
class Renderer;
class ResolutionScaler;

class QualitySettings : public Subsystem, public FrameEffects {
public:
    static constexpr int kLevelCount = 6;
    static constexpr std::array<std::string_view, kLevelCount> kLevelNames{
        "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

    explicit QualitySettings(Engine& engine);
    ~QualitySettings() override;

    // Multisampling of the screen cameras' target: 0 (off), 2 or 4. Other counts round
    // down to the nearest of those.
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples);

    // 0 ("Very Low") to 5 ("Ultra"), clamped. A level brings its own anti-aliasing
    // (0, 0, 2, 2, 4, 4) and shadow map size (a quarter of the render settings' at
    // level 0, up to double at 5); SetAntiAliasing afterwards still wins.
    int qualityLevel() const { return level_; }
    void SetQualityLevel(int level);
    std::string_view qualityName() const { return kLevelNames[level_]; }

    // The volume and scaler in force (first enabled ones), or null.
    PostProcessVolume* volume() const { return volumes_.empty() ? nullptr : volumes_.front(); }
    ResolutionScaler* scaler() const { return scalers_.empty() ? nullptr : scalers_.front(); }
    // The render scale chosen by the last frame (1 without a scaler).
    float renderScale() const { return renderScale_; }

    void Register(PostProcessVolume* v);
    void Unregister(PostProcessVolume* v);
    void Register(ResolutionScaler* s);
    void Unregister(ResolutionScaler* s);

    // --- FrameEffects, called by the Renderer ---------------------------------------------
    FrameQuality BeginFrame(const Camera* camera) override;
    GLuint PostProcess(const SceneImage& scene) override;
    void ReleaseGraphics() override;

    void OnFrameBegin() override;
    void OnShutdown() override;

private:
    Engine& engine_;
    Renderer* renderer_ = nullptr; // the one this is installed in
    std::unique_ptr<PostProcessStack> stack_;
    int antiAliasing_ = 0;
    int level_ = 1;
    float renderScale_ = 1;
    Matrix4 lastCameraPose_{0};
    std::vector<PostProcessVolume*> volumes_;
    std::vector<ResolutionScaler*> scalers_;
};

} // namespace bf
