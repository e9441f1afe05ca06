// Scenario scripts from bytes: every line either parses or becomes an error
// naming its line; nothing the text says may crash the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ss::app::ScenarioScript script = ss::app::ParseScenario("fuzz.scn", text);
    for (const ss::app::Command& c : script.commands) {
        // The bounds the runner relies on to end.
        if (c.kind == ss::app::Command::Kind::Frames &&
            (c.count < 0 || c.count > ss::app::kMaxScenarioFrames))
            __builtin_trap();
        if (c.kind == ss::app::Command::Kind::Wait &&
            !(c.seconds >= 0 && c.seconds <= ss::app::kMaxScenarioWait))
            __builtin_trap();
    }
    return 0;
}
