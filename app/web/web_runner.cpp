#include "app/web/web_runner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "app/application.h"
#include "app/replay/input_lines.h"
#include "app/replay/recorder.h"
#include "app/window/game_pause.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/settings/player_settings.h"
#include "kits/ads/ad_networks.h"

namespace ss::app {

namespace {

// The page's size in its own units (CSS pixels): the canvas fills it.
glm::ivec2 PageSize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return glm::ivec2(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
}

void RunFrame(void* runner) {
    static_cast<WebRunner*>(runner)->Frame();
}

}  // namespace

std::unique_ptr<WebRunner> WebRunner::Open(Application& app, std::string* error) {
    WindowOptions w;
    const glm::ivec2 page = PageSize();
    w.width = page.x;
    w.height = page.y;
    // The browser paces animation frames to the screen: no swap interval.
    w.vsync = false;
    std::unique_ptr<Window> window = Window::Open(w, error);
    if (!window) return nullptr;
    RendererOptions r;
    r.dialect = ShaderDialect::Gles300;
    // Phones have the fill rate for a smaller shadow map, not the desktop's.
    r.shadowMapSize = 1024;
    std::unique_ptr<Renderer> renderer = Renderer::Create(r, error);
    if (!renderer) return nullptr;
    return std::unique_ptr<WebRunner>(new WebRunner(app, std::move(window), std::move(renderer)));
}

WebRunner::WebRunner(Application& app, std::unique_ptr<Window> window,
                     std::unique_ptr<Renderer> renderer)
    : app_(app),
      window_(std::move(window)),
      renderer_(std::move(renderer)),
      view_(app.engine()),
      input_(app.engine()),
      frameRate_(app.engine()),
      last_(std::chrono::steady_clock::now()),
      owed_(Application::kFrameTime) {  // the first frame steps at once
    Engine& engine = app_.engine();
    AudioSystem& audio = AudioSystem::Of(engine);
    const std::filesystem::path sounds = engine.scenes().contentRoot();
    if (!sounds.empty() && sounds != audio.contentRoot()) audio.SetContentRoot(sounds);
    audio.PreloadAll();
    // The browser holds the sound back until the first touch or key.
    // The steps, not the device's clock, say when a sound ends: the run
    // replays as it played.
    audio.mixer().LetFramesLead(true);
    audio.mixer().OpenDevice();
    if (app_.options().fps) frameRate_.SetShown(true);
    // Full-screen ads stay up until the player closes them.
    ads::AdNetworks::Of(engine).SetOnScreen(true);
}

WebRunner::~WebRunner() {
    if (running_ == this) running_ = nullptr;
    window_->MakeCurrent();
    renderer_.reset();
}

void WebRunner::Start() {
    log::Info("web: the game runs on the browser's animation frames");
    running_ = this;
    // 0 frames per second: the browser's own animation frame rate.
    emscripten_set_main_loop_arg(&RunFrame, this, 0, /*simulate_infinite_loop=*/0);
}

void WebRunner::FollowThePage() {
    const glm::ivec2 page = PageSize();
    if (page != window_->size()) SDL_SetWindowSize(window_->native(), page.x, page.y);
}

void WebRunner::NoteScene() {
    const std::string& name = app_.engine().scenes().activeScene().name();
    if (name == shownScene_) return;
    shownScene_ = name;
    log::Info("web: scene " + name);
    EM_ASM({ Module['steelstrideScene'] = UTF8ToString($0); }, name.c_str());
}

void WebRunner::Frame() {
    using Clock = std::chrono::steady_clock;
    Engine& engine = app_.engine();
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine);
    Recorder* recorder = app_.recorder();

    FollowThePage();
    WindowInput::Requests requests;
    window_->PollEvents([&](const SDL_Event& e) {
        if (recorder) {
            if (e.type == SDL_CONTROLLERDEVICEADDED) {
                const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
                const int before = input_.controllerCount();
                input_.Handle(e, requests);
                if (input_.controllerCount() > before) recorder->Note(PadAddedLine(id));
                return;
            }
            if (std::optional<std::string> line = WindowEventLine(e)) recorder->Note(*line);
        }
        input_.Handle(e, requests);
    });
    if (requests.toggleFrameRate) frameRate_.Toggle();
    // A page goes full screen only from the player's own gesture, through
    // the browser; the setting is kept for the desktop.
    const glm::ivec2 pixels = window_->drawableSize();
    if (pixels != screen_ || window_->size() != units_) {
        screen_ = pixels;
        units_ = window_->size();
        if (recorder) recorder->Note(ScreenLine(screen_, units_));
        input_.SetWindowSize(units_, pixels);
        UiSystem::Of(engine).SetScreenPixels(glm::vec2(pixels));
    }
    if (window_->focusLost()) {
        // The tab went to the background: nothing stays held, the game waits.
        if (recorder) recorder->Note(kFocusLostLine);
        input_.ReleaseAll();
        PauseGame(engine);
    }

    // The desktop window's simulation: fixed steps, as many as the real
    // clock owes (at most kMostStepsPerDraw, so a stall slows the game
    // instead of racing it), and background loads at the repeatable pace,
    // so the page's run replays on the desktop (docs/replay.md).
    constexpr int kMostStepsPerDraw = 4;
    const Clock::time_point now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    frameRate_.Frame(dt);
    owed_ = std::min(owed_ + std::max(dt, 0.0), kMostStepsPerDraw * Application::kFrameTime);
    // The tolerance keeps a 60 Hz display at one step a draw.
    for (; owed_ >= Application::kFrameTime * 0.999; owed_ -= Application::kFrameTime) {
        engine.Frame(Application::kFrameTime);
        ++stepped_;
        if (errorAfter_ && stepped_ == *errorAfter_)
            log::Error("web: an error line asked for by the page's address (error-after-frames " +
                       std::to_string(stepped_) + ", for tests of the kept recording)");
        if (recorder) recorder->FrameDone(engine);
    }
    owed_ = std::max(owed_, 0.0);

    view_.Draw(*renderer_, pixels, settings.quality());
    NoteScene();
    // The browser shows the canvas when this animation frame ends.
}

}  // namespace ss::app
