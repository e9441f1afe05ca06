#pragma once
// The game's window and its OpenGL 3.3 core context, on SDL2. A hidden window
// still owns a working context: screenshots and tests draw into an offscreen
// RenderTarget through it, since a hidden window's own framebuffer may hold
// no pixels.
#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace ss {

struct WindowOptions {
    std::string title = "Steelstride";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
};

class Window {
  public:
    // Opens the window and makes its context current. Null when no display
    // or no GL 3.3 context can be had; `error` then says which step failed.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Clears the per-frame flags, then reads every pending SDL event, keeps
    // what concerns the window and hands each event to `forward` (the input
    // system) as well.
    template <class Forward>
    void PollEvents(Forward&& forward) {
        BeginEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
            forward(event);
        }
    }
    void PollEvents() {
        PollEvents([](const SDL_Event&) {});
    }
    // For callers that pump SDL themselves: BeginEvents once a frame, then
    // HandleEvent for each event.
    void BeginEvents();
    void HandleEvent(const SDL_Event& event);

    void SwapBuffers();
    void MakeCurrent();

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    // False when the driver refuses the swap interval; the old one stays.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void SetTitle(const std::string& title);

    // Size in window units and in framebuffer pixels (they differ on high
    // density screens); the renderer's viewport is the pixel size.
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;

    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }
    // Set during the last PollEvents when the state changed.
    bool focusLost() const { return focusLost_; }
    bool focusGained() const { return focusGained_; }
    bool resized() const { return resized_; }
    // Stays set once the user asked to close.
    bool closeRequested() const { return closeRequested_; }

    const std::string& glRenderer() const { return glRenderer_; }
    const std::string& glVersion() const { return glVersion_; }
    SDL_Window* native() const { return window_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInitialised_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool focusLost_ = false;
    bool focusGained_ = false;
    bool resized_ = false;
    bool closeRequested_ = false;
    std::string glRenderer_;
    std::string glVersion_;
};

}  // namespace ss
