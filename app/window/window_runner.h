#pragma once
// The game in a window: the headless simulation's fixed steps, as many as
// the real clock owes, then drawn through the scene renderer and presented;
// input from the window goes to the engine before the steps
// (window_input.h), and the run's recorder writes it down; sound plays
// through the SDL device. The
// window is resizable, F11 or Alt+Enter toggles full screen, and when it
// loses focus every pointer and key is let go and the game pauses through
// its pause panel (game_pause.h).
//
// With --screenshot the window stays hidden: --frames frames (default 1)
// run at the fixed headless frame time, each drawn into an offscreen
// 1280 x 720 target, and the last is saved as a PNG; no sound is opened.
//
// With --scenario and --window the scenario runs as it does headless (same
// fixed frame time, same repeatable loads, so the same frames), and every
// frame it advances is drawn and shown in a 1280 x 720 window as fast as it
// draws; its `shot` lines save the frame as a 1280 x 720 PNG. Silent, and
// the window's own input is not read: the scenario is the only player.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/frontend.h"
#include "app/options.h"

namespace ss {
class Renderer;
class Window;
}  // namespace ss

namespace ss::app {

class ScenarioRunner;
class ReplayRunner;

class WindowRunner final : public Frontend {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Opens the window and the renderer; null, with the reason in `error`,
    // when there is no display or no usable OpenGL 3.3.
    static std::unique_ptr<WindowRunner> Open(const Options& options, std::string* error);
    ~WindowRunner() override;

    int Run(Application& app) override;
    // Runs `scenario` in this window instead of the game's own loop.
    void SetScenario(std::unique_ptr<ScenarioRunner> scenario);
    // Shows `replay` in this window, as a scenario is shown.
    void SetReplay(std::unique_ptr<ReplayRunner> replay);

  private:
    WindowRunner(const Options& options, std::unique_ptr<Window> window,
                 std::unique_ptr<Renderer> renderer);
    int Interactive(Application& app);
    int Screenshot(Application& app);
    int Scripted(Application& app);
    int Replayed(Application& app);
    // The size of pictures: --size, or 1280 x 720.
    glm::ivec2 PictureSize() const;

    Options options_;
    // Declared first so it ends last: everything GL goes before its context.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ScenarioRunner> scenario_;
    std::unique_ptr<ReplayRunner> replay_;
};

// The window front end for `options`, or, when no window can be opened:
// null (the caller runs headless) or, for --screenshot, a front end that
// reports why and fails, since a headless run would save no picture.
std::unique_ptr<Frontend> OpenWindowFrontend(const Options& options);
// The same for a scenario shown in a window: a front end that reports why
// and fails when no window can be opened.
std::unique_ptr<Frontend> OpenScenarioWindowFrontend(const Options& options,
                                                     std::unique_ptr<ScenarioRunner> scenario);
std::unique_ptr<Frontend> OpenReplayWindowFrontend(const Options& options,
                                                   std::unique_ptr<ReplayRunner> replay);

}  // namespace ss::app
