// Scenario scripts from bytes, run: whatever lines parse are played against
// the real game, headless, for at most a few seconds of game time, so a line
// that names a missing object, a field of the wrong type or a scene that is
// not there becomes a failed line, never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/application.h"
#include "app/options.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/scenario_script.h"

namespace {

// Ten seconds of play an input: enough to load a scene and play into it.
constexpr int64_t kFrameBudget = 600;

class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// Every wait and frame count cut to what is left of the budget; pictures
// are the window's, so they go.
void Bound(ss::app::ScenarioScript& script) {
    using Kind = ss::app::Command::Kind;
    std::erase_if(script.commands, [](const ss::app::Command& c) { return c.kind == Kind::Shot; });
    int64_t left = kFrameBudget;
    for (ss::app::Command& c : script.commands) {
        if (c.kind == Kind::Frames) {
            c.count = std::min<int64_t>(c.count, left);
            left -= c.count;
        } else if (c.kind == Kind::Wait) {
            const double most = static_cast<double>(left) * ss::app::Application::kFrameTime;
            c.seconds = std::min(c.seconds, most);
            left -= static_cast<int64_t>(c.seconds / ss::app::Application::kFrameTime) + 1;
            left = std::max<int64_t>(left, 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ss::app::ScenarioScript script = ss::app::ParseScenario("fuzz.scn", text);
    if (!script.errors.empty()) return 0;
    Bound(script);

    ss::app::Options options;
    options.headless = true;
    options.store = std::string();  // memory only
    options.scenario = "fuzz.scn";
    ss::app::Application app(options);
    if (!app.Init()) __builtin_trap();
    Discard discard;
    std::ostream quiet(&discard);
    ss::app::ScenarioRunner runner(std::move(script), quiet, quiet);
    const int code = runner.Run(app);
    if (code != 0 && code != 1) __builtin_trap();
    return 0;
}
