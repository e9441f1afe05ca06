#pragma once
// The page's run is written down as a desktop window's is (docs/replay.md):
// in memory as it plays, and beside the settings file in the browser's
// storage when an error line is logged. Each such write is flushed on to
// storage at once and offered to the player on the page ("Download the
// recording of the last error"), then and at the next load, until the
// player takes it away.
#include <cstdint>
#include <memory>
#include <optional>

#include "kits/browser/user_agent.h"

namespace ss::app {

class Application;
class Recorder;

// The recorder of this page's run, from the store as it is before the first
// scene wakes.
std::unique_ptr<Recorder> StartWebRecording(Application& app, DevicePlatform platform);

// "?error-after-frames=N" in the page's address: an error line after N
// frames, so the browser tests can bring the path above about without a
// hook of their own (as the desktop's --crash-after-frames does for a crash).
std::optional<int64_t> ErrorAfterFramesOfThePage();

}  // namespace ss::app
