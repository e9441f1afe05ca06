#include "app/window/window_runner.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/autopilot/pilot_touch.h"
#include "app/replay/input_lines.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_runner.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/frame_rate_label.h"
#include "app/window/game_pause.h"
#include "app/window/window_input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_hash.h"
#include "engine/ui/ui_system.h"
#include "game/autopilot/autopilot.h"
#include "game/settings/player_settings.h"
#include "kits/ads/ad_networks.h"

namespace ss::app {

namespace {

class UnavailableWindow final : public Frontend {
  public:
    explicit UnavailableWindow(std::string why) : why_(std::move(why)) {}
    int Run(Application&) override {
        log::Error(why_);
        return 1;
    }

  private:
    std::string why_;
};

// Everything that draws the loaded scenes, made once the content is known.
struct SceneView {
    explicit SceneView(Engine& engine)
        : assets(engine.scenes().contentRoot()), scene(engine, assets) {
        assets.Preload();
    }
    SceneAssets assets;
    SceneRenderer scene;
    DrawList world;
    UiCanvas ui;

    void Draw(Renderer& renderer, glm::ivec2 pixels, const RenderTarget* target,
              game::Quality quality) {
        const bool hasCamera = scene.Describe(pixels, world, ui);
        // The player's quality: shadows cost the most, so they go first.
        DirectionalLight& e = world.environment.light;
        if (quality == game::Quality::Low) e.shadows = false;
        if (quality == game::Quality::Medium) e.shadowDistance = std::min(e.shadowDistance, 40.0f);
        renderer.Render(hasCamera ? &world : nullptr, &ui, target, pixels);
    }
};

// SDL video and the GL driver stay loaded until the process ends: the
// driver keeps memory of its own that would otherwise show up in sanitizer
// builds as leaks from an unloaded library.
void HoldVideoForTheProcess() {
    static const bool held = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)held;
}

// Each frame drawn into the window; a shot draws the same frame again
// into a 1280 x 720 target, so pictures have one size whatever the window.
class ScriptedView final : public ScenarioView {
  public:
    // `followWindow`: the interface takes the window's size (a scenario); a
    // replay keeps the recorded one, which is part of what it replays.
    ScriptedView(Engine& engine, Window& window, Renderer& renderer, glm::ivec2 size,
                 bool followWindow = true)
        : view_(engine),
          window_(window),
          renderer_(renderer),
          size_(size),
          followWindow_(followWindow) {}
    void Frame(Engine& engine) override {
        window_.PollEvents();  // keeps the window system answered; input is not read
        const glm::ivec2 pixels = window_.drawableSize();
        if (followWindow_) UiSystem::Of(engine).SetScreenPixels(glm::vec2(pixels));
        engine.Frame(Application::kFrameTime);
        view_.Draw(renderer_, pixels, nullptr, game::PlayerSettings::Of(engine).quality());
        window_.SwapBuffers();
    }
    bool Shot(Engine& engine, const std::string& file, std::string& error) override {
        const glm::ivec2 size = size_;
        if (!target_) {
            target_ = RenderTarget::Create(size, &error);
            if (!target_) return false;
        }
        UiSystem::Of(engine).SetScreenPixels(glm::vec2(size));
        view_.Draw(renderer_, size, &*target_, game::PlayerSettings::Of(engine).quality());
        UiSystem::Of(engine).SetScreenPixels(glm::vec2(window_.drawableSize()));
        return SavePng(renderer_.ReadPixels(&*target_), file, &error);
    }

  private:
    SceneView view_;
    Window& window_;
    Renderer& renderer_;
    std::optional<RenderTarget> target_;
    glm::ivec2 size_;
    bool followWindow_;
};
}  // namespace

std::unique_ptr<Frontend> OpenWindowFrontend(const Options& options) {
    std::string error;
    if (std::unique_ptr<WindowRunner> runner = WindowRunner::Open(options, &error)) return runner;
    if (options.screenshot)
        return std::make_unique<UnavailableWindow>("cannot take the screenshot '" +
                                                   *options.screenshot + "': " + error +
                                                   " (under no display, run it in xvfb-run -a)");
    log::Info("no window: " + error);
    return nullptr;
}

std::unique_ptr<Frontend> OpenScenarioWindowFrontend(const Options& options,
                                                     std::unique_ptr<ScenarioRunner> scenario) {
    std::string error;
    std::unique_ptr<WindowRunner> runner = WindowRunner::Open(options, &error);
    if (!runner)
        return std::make_unique<UnavailableWindow>(
            "cannot show the scenario in a window: " + error +
            " (under no display, run it in xvfb-run -a)");
    runner->SetScenario(std::move(scenario));
    return runner;
}

std::unique_ptr<Frontend> OpenReplayWindowFrontend(const Options& options,
                                                   std::unique_ptr<ReplayRunner> replay) {
    std::string error;
    std::unique_ptr<WindowRunner> runner = WindowRunner::Open(options, &error);
    if (!runner)
        return std::make_unique<UnavailableWindow>("cannot show the replay in a window: " + error +
                                                   " (under no display, run it in xvfb-run -a)");
    runner->SetReplay(std::move(replay));
    return runner;
}

std::unique_ptr<WindowRunner> WindowRunner::Open(const Options& options, std::string* error) {
    HoldVideoForTheProcess();
    WindowOptions w;
    w.width = options.size ? options.size->first : kWidth;
    w.height = options.size ? options.size->second : kHeight;
    w.hidden = options.screenshot.has_value();
    // A scenario draws as fast as it can: its frames keep the fixed frame time.
    w.vsync = !options.screenshot && !options.scenario && !options.replay;
    std::unique_ptr<Window> window = Window::Open(w, error);
    if (!window) return nullptr;
    // SDL falls back to drawing offscreen where there is no display: good
    // for a screenshot, but a game nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (!options.screenshot && (name == "offscreen" || name == "dummy")) {
        if (error) *error = "no display (SDL video driver '" + std::string(name) + "')";
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create({}, error);
    if (!renderer) return nullptr;
    return std::unique_ptr<WindowRunner>(
        new WindowRunner(options, std::move(window), std::move(renderer)));
}

WindowRunner::WindowRunner(const Options& options, std::unique_ptr<Window> window,
                           std::unique_ptr<Renderer> renderer)
    : options_(options), window_(std::move(window)), renderer_(std::move(renderer)) {}

WindowRunner::~WindowRunner() {
    window_->MakeCurrent();
    renderer_.reset();
}

void WindowRunner::SetScenario(std::unique_ptr<ScenarioRunner> scenario) {
    scenario_ = std::move(scenario);
}

void WindowRunner::SetReplay(std::unique_ptr<ReplayRunner> replay) {
    replay_ = std::move(replay);
}

glm::ivec2 WindowRunner::PictureSize() const {
    return options_.size ? glm::ivec2(options_.size->first, options_.size->second)
                         : glm::ivec2(kWidth, kHeight);
}

int WindowRunner::Run(Application& app) {
    if (scenario_) return Scripted(app);
    if (replay_) return Replayed(app);
    return options_.screenshot ? Screenshot(app) : Interactive(app);
}

int WindowRunner::Scripted(Application& app) {
    window_->SetTitle("Steelstride: " + *options_.scenario);
    ScriptedView view(app.engine(), *window_, *renderer_, PictureSize());
    scenario_->SetView(&view);
    const int result = scenario_->Run(app);
    scenario_->SetView(nullptr);
    return result;
}

int WindowRunner::Replayed(Application& app) {
    window_->SetTitle("Steelstride: replay of " + replay_->file());
    ScriptedView view(app.engine(), *window_, *renderer_, PictureSize(), /*followWindow=*/false);
    replay_->SetView(&view);
    const int result = replay_->Run(app);
    replay_->SetView(nullptr);
    return result;
}

int WindowRunner::Screenshot(Application& app) {
    Engine& engine = app.engine();
    const glm::ivec2 size = PictureSize();
    std::string error;
    std::optional<RenderTarget> target = RenderTarget::Create(size, &error);
    if (!target) {
        log::Error("cannot take the screenshot: " + error);
        return 1;
    }
    SceneView view(engine);
    UiSystem::Of(engine).SetScreenPixels(glm::vec2(size));
    // The picture shows the ads as a player would see them: left open.
    ads::AdNetworks::Of(engine).SetOnScreen(true);
    const int64_t frames = options_.frames.value_or(1);
    for (int64_t n = 0; n < frames; ++n) {
        window_->PollEvents();  // keeps the window system answered; input is not read
        engine.Frame(Application::kFrameTime);
        view.Draw(*renderer_, size, &*target, game::PlayerSettings::Of(engine).quality());
    }
    if (frames == 0)
        view.Draw(*renderer_, size, &*target, game::PlayerSettings::Of(engine).quality());
    const Bitmap picture = renderer_->ReadPixels(&*target);
    if (!SavePng(picture, *options_.screenshot, &error)) {
        log::Error("cannot save the screenshot: " + error);
        return 1;
    }
    const RenderStats& stats = renderer_->stats();
    log::Info("screenshot " + *options_.screenshot + " after " + std::to_string(frames) +
              " frames: " + std::to_string(stats.drawCalls) + " draw calls, " +
              std::to_string(stats.triangles) + " triangles (" + window_->glRenderer() + ")");
    return 0;
}

namespace {
// What a player does to take the game over from the autopilot; the mouse
// only moving over the window is not yet a player.
bool IsPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            return true;
        case SDL_CONTROLLERAXISMOTION:
            return e.caxis.value > 16000 || e.caxis.value < -16000;
        default:
            return false;
    }
}
}  // namespace

int WindowRunner::Interactive(Application& app) {
    using Clock = std::chrono::steady_clock;
    Engine& engine = app.engine();
    Recorder* recorder = app.recorder();
    // The simulation is the headless one: fixed steps of the headless frame
    // time, as many as the real clock has owed since the last (at most
    // kMostStepsPerDraw, so a stall slows the game instead of racing it),
    // and background loads at the repeatable pace. A window run is then a
    // recording that replays headless bit for bit (docs/replay.md).
    window_->SetTitle("Steelstride");

    AudioSystem& audio = AudioSystem::Of(engine);
    const std::filesystem::path sounds = engine.scenes().contentRoot();
    if (!sounds.empty() && sounds != audio.contentRoot()) audio.SetContentRoot(sounds);
    audio.PreloadAll();
    // The frames, not the device's clock, say when a sound ends: the same as
    // headless, so the run replays.
    audio.mixer().LetFramesLead(true);
    audio.mixer().OpenDevice();  // says why when there is none; the game then plays silently

    SceneView view(engine);
    WindowInput input(engine);
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine);
    FrameRateLabel frameRate(engine);
    if (options_.fps) frameRate.SetShown(true);
    // Full-screen ads stay up until the player closes them.
    ads::AdNetworks::Of(engine).SetOnScreen(true);
    // With --autopilot the game plays itself (attract mode) until a player
    // presses a key or a button, touches or clicks: the autopilot lets go
    // of what it holds and the player has the game from that moment.
    std::optional<game::Autopilot> pilot;
    if (options_.autopilot) {
        pilot.emplace(options_.level.value_or(1),
                      game::SkillProfile::Named(options_.skill.value_or("expert"))
                          .value_or(game::SkillProfile{}));
        window_->SetTitle("Steelstride (autopilot: press any key to play)");
    }
    std::vector<game::PilotTouch> touches;
    auto send = [&](const game::PilotTouch& t) {
        if (recorder) recorder->Note(TouchLine(t));
        SendPilotTouch(engine, t);
    };
    auto takeOver = [&] {
        touches.clear();
        pilot->LetGo(touches);
        for (const game::PilotTouch& t : touches) send(t);
        pilot.reset();
        window_->SetTitle("Steelstride");
        log::Info("autopilot: a player took over");
    };

    constexpr int kMostStepsPerDraw = 4;
    double owed = Application::kFrameTime;  // the first frame steps at once
    Clock::time_point last = Clock::now();
    glm::ivec2 screen{0}, units{0};
    const std::optional<int64_t> frames = options_.frames;
    int64_t stepped = 0;
    while (!frames || stepped < *frames) {
        WindowInput::Requests requests;
        window_->PollEvents([&](const SDL_Event& e) {
            // Before the event is handled, so the player's own first touch counts.
            if (pilot && IsPlayerInput(e)) takeOver();
            if (recorder) {
                if (e.type == SDL_CONTROLLERDEVICEADDED) {
                    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
                    const int before = input.controllerCount();
                    input.Handle(e, requests);
                    if (input.controllerCount() > before) recorder->Note(PadAddedLine(id));
                    return;
                }
                if (std::optional<std::string> line = WindowEventLine(e)) recorder->Note(*line);
            }
            input.Handle(e, requests);
        });
        if (window_->closeRequested()) break;
        // F11 and the settings screen both change the stored choice; the
        // window follows it, from the first frame on.
        if (requests.toggleFullscreen) {
            if (recorder) recorder->Note(kFullscreenLine);
            settings.Step(game::Setting::Fullscreen, 1);
        }
        if (requests.toggleFrameRate) frameRate.Toggle();
        if (settings.fullscreen() != window_->fullscreen())
            window_->SetFullscreen(settings.fullscreen());
        const glm::ivec2 pixels = window_->drawableSize();
        if (pixels != screen || window_->size() != units) {
            screen = pixels;
            units = window_->size();
            if (recorder) recorder->Note(ScreenLine(screen, units));
            input.SetWindowSize(units, pixels);
            UiSystem::Of(engine).SetScreenPixels(glm::vec2(pixels));
        }
        if (window_->focusLost()) {
            if (recorder) recorder->Note(kFocusLostLine);
            input.ReleaseAll();
            PauseGame(engine);
        }

        const Clock::time_point now = Clock::now();
        const double drawn = std::chrono::duration<double>(now - last).count();
        owed += drawn;
        last = now;
        // The reading counts what the screen shows: one drawn frame a pass.
        frameRate.Frame(drawn);
        owed = std::min(owed, kMostStepsPerDraw * Application::kFrameTime);
        // The tolerance keeps a 60 Hz display at one step a draw.
        for (; owed >= Application::kFrameTime * 0.999 && (!frames || stepped < *frames);
             owed -= Application::kFrameTime, ++stepped) {
            if (pilot) {
                // Attract mode goes on from level to level, won or lost.
                pilot->Continue();
                touches.clear();
                pilot->Decide(engine, touches);
                for (const game::PilotTouch& t : touches) send(t);
            }
            engine.Frame(Application::kFrameTime);
            if (recorder) recorder->FrameDone(engine);
        }
        owed = std::max(owed, 0.0);

        if (window_->minimized()) {
            // Nothing to show: keep the game turning slowly, not the CPU.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        view.Draw(*renderer_, pixels, nullptr, settings.quality());
        window_->SwapBuffers();

        // Without vsync (or with a frame rate asked for) wait out the frame.
        const int rate = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate
                         : window_->vsync()                ? 0
                                                           : 60;
        if (rate > 0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / rate)));
    }
    // Written down too: letting go moves the on-screen controls back.
    if (recorder) recorder->Note(kLetGoLine);
    input.ReleaseAll();
    audio.mixer().CloseDevice();
    log::Info(WorldHashLine(engine));
    return 0;
}

}  // namespace ss::app

// SDL opens a D-Bus connection for video that libdbus keeps until the
// process ends: not ours to free. Weak, so a test program's own list wins.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
