/*
 * Owns the window and drawing passes, keeps the lists of enabled components and produces each
 * frame from them. OnPostUpdate advances the particles whether or not there is a window; OnRender
 * prepares the window and hands over to DrawFrame. There, cameras with a target texture come
 * first, then the screen cameras into one scene target, which is resolved, post-processed, scaled
 * to the window, overlaid with the UI and shown. A null window_ stands for running without a
 * picture, and the graphics work checks it first.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameEffects.h"
#include "platform/render/FrameTargets.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScenePass.h"
#include "platform/render/UIPass.h"
#include "platform/render/Window.h"
#include "platform/ui/UIDrawList.h"

namespace bf {

namespace {

// Registering twice leaves a single entry, so nothing is drawn or simulated twice. Items keep
// their order of registration.
template <class T>
void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Removing an item that is not in the list does nothing.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

} // namespace

Renderer::Renderer(Engine& engine, RendererOptions options)
    : engine_(engine), options_(std::move(options)), width_(options_.width), height_(options_.height),
      fullscreen_(options_.fullscreen) {
    // Leaves window_ and the passes null, the same state as after a failed Window::Open below.
    if (engine.options().headless)
        return;
    std::string error;
    window_ = Window::Open({options_.title, options_.width, options_.height, options_.fullscreen, options_.resizable,
                            options_.visible},
                           error);
    if (!window_) {
        spdlog::error("renderer: {}; the game runs on without a picture (as if headless)", error);
        return;
    }
    // The UI lays out, and pointers map, for the drawable the window actually has: another
    // size than asked for (a fullscreen start, a high-density display) sends no resize.
    int width = 0, height = 0;
    window_->DrawableSize(width, height);
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        ScreenState& screen = Screen::Of(engine);
        screen.width = width;
        screen.height = height;
    }
    // Created together once the window is open: DrawFrame and Screenshot take a non-null window_
    // to mean that these exist too.
    scene_ = std::make_unique<ScenePass>();
    ui_ = std::make_unique<UIPass>();
    targets_ = std::make_unique<FrameTargets>();
}

Renderer::~Renderer() { ReleaseGraphics(); }

// Reached from both OnShutdown and the destructor; the reset window_ makes the second call return
// at once. The order matters: the context is made current first, and the window goes last, after
// everything that holds graphics objects in it.
void Renderer::ReleaseGraphics() {
    if (!window_)
        return;
    window_->MakeCurrent();
    if (effects_)
        effects_->ReleaseGraphics();
    scene_.reset();
    ui_.reset();
    targets_.reset();
    window_.reset();
}

void Renderer::OnShutdown() { ReleaseGraphics(); }

// ---------------------------------------------------------------------------------------
// Window

void Renderer::ToggleFullscreen() {
    if (window_) {
        window_->SetFullscreen(!window_->fullscreen());
        // Read back from the window rather than assumed, so the flag follows what the window
        // reports after the switch.
        fullscreen_ = window_->fullscreen();
    } else {
        fullscreen_ = !fullscreen_;
    }
}

bool Renderer::HandleEvent(const SDL_Event& event) {
    // Key repeats are ignored, or holding F11 would flip the mode over and over.
    if (event.type != SDL_KEYDOWN || event.key.repeat)
        return false;
    SDL_Keycode key = event.key.keysym.sym;
    bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Registry

void Renderer::Register(Camera* c) { Add(cameras_, c); }
void Renderer::Unregister(Camera* c) { Remove(cameras_, c); }
void Renderer::Register(MeshRenderer* m) { Add(meshes_, m); }
void Renderer::Unregister(MeshRenderer* m) { Remove(meshes_, m); }
void Renderer::Register(Light* l) { Add(lights_, l); }
void Renderer::Unregister(Light* l) { Remove(lights_, l); }
void Renderer::Register(LineRenderer* l) { Add(lines_, l); }
void Renderer::Unregister(LineRenderer* l) { Remove(lines_, l); }
void Renderer::Register(ParticleSystem* p) { Add(particles_, p); }
void Renderer::Unregister(ParticleSystem* p) { Remove(particles_, p); }
void Renderer::Register(SkinnedMeshRenderer* s) { Add(skinned_, s); }
void Renderer::Unregister(SkinnedMeshRenderer* s) { Remove(skinned_, s); }

std::vector<Camera*> Renderer::SortedCameras() const {
    // Sorts a copy, leaving the registration order intact. The sort is stable, so cameras of equal
    // depth are drawn in the order they were registered, and a greater depth is drawn later.
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sorted;
}

// ---------------------------------------------------------------------------------------
// Frame

void Renderer::OnPostUpdate() {
    // Simulation needs no picture: headless systems age and stop the same way.
    float dt = engine_.time().deltaTime;
    // Simulate must not enable or disable a system, since that would change particles_ during this
    // loop.
    for (ParticleSystem* p : particles_)
        p->Simulate(dt);
}

void Renderer::OnRender() {
    // Cleared before the early returns, so a frame that draws nothing reports zeros and not the
    // previous counts.
    stats_ = {};
    if (!window_)
        return;
    window_->MakeCurrent();
    // Asked again every frame, so a resized window is followed without handling an event.
    window_->DrawableSize(width_, height_);
    if (width_ <= 0 || height_ <= 0)
        return; // minimised
    DrawFrame();
}

void Renderer::DrawFrame() {
    std::vector<Camera*> cameras = SortedCameras();
    const Camera* firstScreen = nullptr;
    for (const Camera* c : cameras)
        if (!c->targetTexture) {
            // The list is sorted, so this is the screen camera of lowest depth. It stays null when
            // every camera draws into a texture.
            firstScreen = c;
            break;
        }
    FrameQuality quality = effects_ ? effects_->BeginFrame(firstScreen) : FrameQuality{};
    float scale = Mathf::Clamp(quality.renderScale, 0.1f, 1.0f);

    ScenePass::Counters counters;
    scene_->BeginFrame({meshes_, lights_, lines_, particles_, skinned_}, settings_, quality.shadowScale);
    // Lets the UI turn a render target's id into its GPU texture while drawing.
    UIPass::TargetLookup lookup = [this](uint32_t id) { return targets_->TextureOf(id); };

    // These go first so that UI quads drawn later in the frame show this frame's picture and not
    // the last one.
    for (const Camera* c : cameras) {
        if (!c->targetTexture)
            continue;
        Framebuffer& target = targets_->TargetFor(*c->targetTexture);
        scene_->DrawCamera(*c, target.fbo(), target.width(), target.height(), counters);
        stats_.cameras++;
    }

    // A scale of 0.5 turns 1920 x 1080 into 960 x 540. The lower bound matters for tiny windows: 3
    // pixels at 0.1 would round to 0.
    int sceneWidth = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    int sceneHeight = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    Framebuffer& sceneTarget = targets_->BeginScene(sceneWidth, sceneHeight, quality.msaaSamples);
    const Camera* last = nullptr;
    for (const Camera* c : cameras) {
        if (c->targetTexture)
            continue;
        // All screen cameras draw into the same target, one over the other in depth order.
        scene_->DrawCamera(*c, sceneTarget.fbo(), sceneWidth, sceneHeight, counters);
        // World canvases belong to the view, drawn in it with the camera's viewport.
        if (uiList_)
            ui_->DrawWorld(*uiList_, c->projectionMatrix() * c->viewMatrix(), lookup, counters.drawCalls);
        stats_.cameras++;
        last = c;
    }

    const Framebuffer& picture = targets_->ResolveScene();
    GLuint shown = picture.colorTexture();
    // Effects need a camera, so without a screen camera the resolved picture is shown as it is.
    // With several, the one drawn last supplies the projection.
    if (effects_ && last)
        shown = effects_->PostProcess({picture.colorTexture(), picture.depthTexture(), picture.width(),
                                       picture.height(), last, last->projectionMatrix()});
    // Brings the picture to window size before the screen UI is drawn, so the UI keeps full
    // resolution at a low render scale and is untouched by the effects.
    targets_->Compose(shown, width_, height_, quality.nearestUpscale);
    if (uiList_)
        ui_->DrawScreen(*uiList_, width_, height_, lookup, counters.drawCalls);
    targets_->Present();
    window_->Swap();

    scene_->EndFrame();
    ui_->EndFrame();
    // Comes after all drawing, when no pass needs a target's texture for this frame any more.
    targets_->KeepOnly(cameras_);
    // The counters went by reference through every camera and UI call, so these are totals for the
    // frame.
    stats_.drawCalls = counters.drawCalls;
    stats_.instances = counters.instances;
    stats_.particles = counters.particles;
}

bool Renderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    // The comma operator makes the context current before the read; with no window, neither call
    // runs.
    if (!window_ || !(window_->MakeCurrent(), targets_->ReadFinal(rgb, w, h))) {
        spdlog::error("Screenshot('{}'): no frame has been drawn{}", path, window_ ? " yet" : " (no window)");
        return false;
    }
    // Three bytes per pixel with no padding between rows, hence a stride of w * 3.
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        spdlog::error("Screenshot: could not write '{}'", path);
        return false;
    }
    spdlog::info("screenshot {}x{} written to {}", w, h, path);
    return true;
}

} // namespace bf
