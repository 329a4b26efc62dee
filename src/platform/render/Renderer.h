#pragma once
// The renderer: the window, and every camera's picture of the scene each frame.
//
// [SECTION] Start       RendererOptions, Renderer(engine, options)
// [SECTION] Window      hasWindow, screen size, ToggleFullscreen, HandleEvent
// [SECTION] Frame       settings, SetUIDrawList, SetFrameEffects, Screenshot, stats
// [SECTION] Registry    Register / Unregister, called by the components themselves
//
// Order inside Engine::Frame: OnPostUpdate (after Update and the sequences) simulates
// the particle systems; OnRender (after LateUpdate) draws render-texture cameras, then
// the screen cameras by depth into the scene target, post-processing, the upscale to
// the window, the UI draw list on top, and presents.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/render/RenderSettings.h"

union SDL_Event;

namespace bf {

class Camera;
class Engine;
class FrameEffects;
class FrameTargets;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class ScenePass;
class SkinnedMeshRenderer;
class UIPass;
class Window;
struct UIDrawList;

struct RendererOptions {
    std::string title = "Boxfire";
    int width = 1280, height = 720; // window size; headless, the size cameras assume
    bool fullscreen = false;
    bool resizable = true;
    bool visible = true;            // false: a hidden window (tests, screenshots)
};

class Renderer : public Subsystem {
public:
    // --- [SECTION] Start ----------------------------------------------------------------
    // Opens the window unless the engine is headless. When no window or GL context can
    // be had the reason is logged and the renderer carries on headless.
    Renderer(Engine& engine, RendererOptions options = {});
    ~Renderer() override;

    // --- [SECTION] Window ---------------------------------------------------------------
    bool hasWindow() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }
    // The picture's size in pixels: the window's drawable size, read every frame.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Handles the renderer's own keys (F11 and Alt+Enter toggle full screen); true when
    // the event was one of them. The input side hands it every event it polls.
    bool HandleEvent(const SDL_Event& event);

    // --- [SECTION] Frame ----------------------------------------------------------------
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }
    // The UI's list for each frame, drawn over the scene. The owner keeps it alive and
    // refills it before OnRender; null draws no UI.
    void SetUIDrawList(const UIDrawList* list) { uiList_ = list; }
    // Quality and post-processing; null draws the plain scene at full size.
    void SetFrameEffects(FrameEffects* effects) { effects_ = effects; }
    FrameEffects* frameEffects() const { return effects_; }
    // Writes the last presented frame as a PNG. False, with a log line, headless or when
    // the file cannot be written.
    bool Screenshot(const std::string& path);

    struct Stats {
        int cameras = 0;        // cameras drawn
        int drawCalls = 0;
        int instances = 0;      // meshes drawn, over all cameras and the shadow map
        int particles = 0;
    };
    const Stats& stats() const { return stats_; }

    // Cameras that are enabled, in the order they draw (ascending depth, then age).
    std::vector<Camera*> SortedCameras() const;

    // --- [SECTION] Registry -------------------------------------------------------------
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(MeshRenderer* m);
    void Unregister(MeshRenderer* m);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(LineRenderer* l);
    void Unregister(LineRenderer* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(SkinnedMeshRenderer* s);
    void Unregister(SkinnedMeshRenderer* s);

    // --- Subsystem hooks -----------------------------------------------------------------
    void OnPostUpdate() override;
    void OnRender() override;
    void OnShutdown() override;

private:
    void DrawFrame();
    void ReleaseGraphics();

    Engine& engine_;
    RendererOptions options_;
    RenderSettings settings_;
    std::unique_ptr<Window> window_;
    // GL objects: only with a window, and released before it closes.
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<UIPass> ui_;
    std::unique_ptr<FrameTargets> targets_;
    int width_, height_;
    bool fullscreen_;
    const UIDrawList* uiList_ = nullptr;
    FrameEffects* effects_ = nullptr;
    Stats stats_;

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<SkinnedMeshRenderer*> skinned_;
};

} // namespace bf
