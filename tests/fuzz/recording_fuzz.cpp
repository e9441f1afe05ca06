// Recordings from bytes (--replay): a file either reads as a whole recording
// whose input lines add up to its end, or is refused with a reason; nothing
// it says may crash the reader or make a replay that runs for ever.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/recording.h"
#include "app/replay/replay_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ss::app::Recording recording;
    std::string error;
    if (!ss::app::ParseRecording(text, recording, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::vector<ss::app::InputLine> lines;
    if (!ss::app::ReadInputLines(recording, lines, error)) return 0;
    // The bound the replay relies on to end.
    int64_t frames = 0;
    for (const ss::app::InputLine& l : lines)
        if (l.kind == ss::app::InputLine::Kind::Frames) frames += l.count;
    if (frames != recording.endFrame || frames > ss::app::kMostRecordedFrames) __builtin_trap();
    return 0;
}
