#pragma once
// The game in a web browser: the page's canvas is the window (WebGL 2 through
// SDL), and the browser's animation frames drive the game as a desktop
// window's loop does: the fixed steps the real clock owes, then one drawing,
// with the input and the steps written down by the run's recorder (so the
// page's run replays on the desktop). The browser owns the loop, so `Start` returns at once and the
// runner, the application and everything they hold live on for the page's
// lifetime.
//
// The canvas follows the page's size; on a high-density screen (a phone)
// it draws at device pixels while touches arrive in page units, as a desktop
// window on a high-density display. Sound starts with the first touch or key,
// as browsers allow.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/web/web_scene_view.h"
#include "app/window/frame_rate_label.h"
#include "app/window/window_input.h"

namespace ss {
class Renderer;
class Window;
}  // namespace ss

namespace ss::app {

class Application;

class WebRunner {
  public:
    // Opens the canvas's context and the renderer; null, with the reason in
    // `error`, when the browser gives no WebGL 2.
    static std::unique_ptr<WebRunner> Open(Application& app, std::string* error);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // An error line after that many frames (the page's error-after-frames).
    void ErrorAfterFrames(int64_t frames) { errorAfter_ = frames; }
    // Hands the frames to the browser.
    void Start();
    // One animation frame: input, the engine's frame, drawing.
    void Frame();

    // The runner whose frames the browser drives (null before Start), for
    // the page's own probes (web_probe.h).
    static WebRunner* running() { return running_; }
    Application& app() { return app_; }
    Window& window() { return *window_; }

  private:
    WebRunner(Application& app, std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
    // Sizes the canvas to the page when the page changed size.
    void FollowThePage();
    // Tells the page which scene shows, once per change: the page's tests
    // and tools wait on it.
    void NoteScene();

    Application& app_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    WebSceneView view_;
    WindowInput input_;
    FrameRateLabel frameRate_;
    std::chrono::steady_clock::time_point last_;
    double owed_;  // real time not yet stepped
    int64_t stepped_ = 0;
    std::optional<int64_t> errorAfter_;
    glm::ivec2 screen_{0}, units_{0};
    std::string shownScene_;
    static inline WebRunner* running_ = nullptr;
};

}  // namespace ss::app
