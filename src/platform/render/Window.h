#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace bf {

// The game's SDL window with its OpenGL 3.3 core context. Open() returns null and
// fills `error` when there is no display or no such context; the game then runs
// without a picture.
class Window {
public:
    struct Options {
        std::string title;
        int width, height;
        bool fullscreen, resizable, visible;
    };

    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes this window's context current (several engines may each own a window).
    void MakeCurrent() const;
    // Pixels of the GL back buffer; read every frame, so resizing needs no event.
    void DrawableSize(int& width, int& height) const;
    void Swap() const;
    // Borderless full screen on the current display, and back.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace bf
