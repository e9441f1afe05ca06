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

namespace ss::app {

class ScenarioRunner final : public Frontend {
  public:
    ScenarioRunner(ScenarioScript script, std::ostream& out, std::ostream& err);
    int Run(Application& app) override;

  private:
    // False (with `found` or `error` set) when the line fails.
    bool Execute(const Command& c, Application& app, std::string& problem);
    bool Expect(const Command& c, Application& app, std::string& problem);
    bool Pointer(const Command& c, std::string& problem);

    ScenarioScript script_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioWorld* world_ = nullptr;
    log::Capture* capture_ = nullptr;
    size_t logSeen_ = 0;  // lines of the capture an `expect log` has looked at
};

}  // namespace ss::app
