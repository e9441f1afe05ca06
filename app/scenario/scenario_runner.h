#pragma once
// Runs a parsed scenario against the real game, headless, one line after the
// other. A failed expectation (or a line naming something that is not there)
// prints its line number, the line and what was found, and the run goes on;
// the exit code is 1 if any line failed, else 0.
#include <ostream>
#include <string>

#include "app/frontend.h"
#include "app/scenario/scenario_script.h"
#include "app/scenario/scenario_world.h"

namespace ss::log {
class Capture;
}

namespace ss {
class Engine;
}

namespace ss::app {

// Where a scenario's frames are shown. Without one (headless) the runner
// steps the engine itself and a `shot` line fails; the window shows every
// frame and saves pictures.
class ScenarioView {
  public:
    virtual ~ScenarioView() = default;
    // One frame of the fixed frame time, then shown.
    virtual void Frame(Engine& engine) = 0;
    // The current frame as a PNG; false with the reason in `error`.
    virtual bool Shot(Engine& engine, const std::string& file, std::string& error) = 0;
};

class ScenarioRunner final : public Frontend {
  public:
    ScenarioRunner(ScenarioScript script, std::ostream& out, std::ostream& err);
    int Run(Application& app) override;
    // Null: headless.
    void SetView(ScenarioView* view) { view_ = view; }
    const ScenarioScript& script() const { return script_; }

  private:
    // False (with `found` or `error` set) when the line fails.
    bool Execute(const Command& c, Application& app, std::string& problem);
    bool Expect(const Command& c, Application& app, std::string& problem);
    bool Pointer(const Command& c, std::string& problem);
    void StepFrame(Engine& engine);

    ScenarioScript script_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioView* view_ = nullptr;
    ScenarioWorld* world_ = nullptr;
    log::Capture* capture_ = nullptr;
    size_t logSeen_ = 0;  // lines of the capture an `expect log` has looked at
};

}  // namespace ss::app
