/*
 * Opens an SDL window with a GL context and releases both. Open works in a fixed order: video
 * subsystem, context attributes, window, context, then the swap interval, which applies to the
 * context just made current. SDL counts subsystem starts, so each successful start is matched by
 * one quit, and closing one window leaves video running for others.
 */
#include "platform/render/Window.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace bf {

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into our own targets; the window only receives the final image.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        // With window_ null the destructor skips its own quit, so the start above is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    w->fullscreen_ = options.fullscreen;
    // Frame pacing belongs to the game loop (FramePacer), not to the display.
    SDL_GL_SetSwapInterval(0);
    spdlog::info("window {}x{}: OpenGL {} on {} ({} video)", options.width, options.height,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for, and either may be null after a failed
    // Open.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::MakeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::Swap() const { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool on) {
    // A flag of 0 returns to windowed mode. On failure fullscreen_ keeps its old value, so it
    // still tells the window's real state.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("could not switch full screen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

} // namespace bf
