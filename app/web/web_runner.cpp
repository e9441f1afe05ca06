#include "app/web/web_runner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/application.h"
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
      last_(std::chrono::steady_clock::now()) {
    Engine& engine = app_.engine();
    // Real time drives the frames, as in a desktop window.
    engine.scenes().SetRepeatableLoads(0);
    AudioSystem& audio = AudioSystem::Of(engine);
    const std::filesystem::path sounds = engine.scenes().contentRoot();
    if (!sounds.empty() && sounds != audio.contentRoot()) audio.SetContentRoot(sounds);
    audio.PreloadAll();
    // The browser holds the sound back until the first touch or key.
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

    FollowThePage();
    WindowInput::Requests requests;
    window_->PollEvents([&](const SDL_Event& e) { input_.Handle(e, requests); });
    if (requests.toggleFrameRate) frameRate_.Toggle();
    // A page goes full screen only from the player's own gesture, through
    // the browser; the setting is kept for the desktop.
    const glm::ivec2 pixels = window_->drawableSize();
    input_.SetWindowSize(window_->size(), pixels);
    UiSystem::Of(engine).SetScreenPixels(glm::vec2(pixels));
    if (window_->focusLost()) {
        // The tab went to the background: nothing stays held, the game waits.
        input_.ReleaseAll();
        PauseGame(engine);
    }

    const Clock::time_point now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    frameRate_.Frame(dt);
    engine.Frame(dt > 0.0 ? dt : Application::kFrameTime);

    view_.Draw(*renderer_, pixels, settings.quality());
    NoteScene();
    // The browser shows the canvas when this animation frame ends.
}

}  // namespace ss::app
