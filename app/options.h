#pragma once
// The command line of `steelstride`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ss::app {

// A day of play: past anything a soak run needs, and still a whole number
// of frames well inside an int64.
inline constexpr double kMaxMonkeySeconds = 86400;

struct Options {
    bool headless = false;
    bool window = false;  // a scenario shown in a window (a plain run opens one anyway)
    bool help = false;
    std::optional<std::string> scene;  // a name or a build position; default position 0
    std::optional<int64_t> frames;     // default: until interrupted
    uint64_t seed = 1;
    std::optional<std::string> store;  // default: the user's settings file
    std::optional<std::string> content;
    // Where the files baked from the content (navigation meshes) are read;
    // default: this build's own baked folder.
    std::optional<std::string> baked;
    std::optional<std::string> scenario;
    // Seconds of play with seeded random input (docs/reliability.md).
    std::optional<double> monkey;
    // A PNG written after --frames frames (default 1) drawn in a hidden window.
    std::optional<std::string> screenshot;
    // The window's size in pixels, and of --screenshot and `shot` pictures
    // (default 1280 x 720): phone shapes are tried with it.
    std::optional<std::pair<int, int>> size;
    // The window's safe area as insets in pixels from the left, top, right
    // and bottom edges (a phone's cutout, rounded corners, gesture bar), to
    // try phone layouts on a desktop; none by default.
    std::optional<std::array<int, 4>> safeArea;
    // Every ad network fails ("fail") or is never filled ("nofill"), or
    // serves as its configuration says ("serve").
    std::optional<std::string> ads;
    // Run as this platform ("android", "ios", "desktop"): phones ask for
    // ads where a desktop does not.
    std::optional<std::string> platform;
    // The autopilot plays (headless): from launch through `levels` levels
    // in a row, starting at `level` (the number a player sees; none: the
    // stored current level).
    bool autopilot = false;
    std::optional<int> level;
    int levels = 1;
    // Any run but a scenario or a screenshot is written down here
    // (docs/replay.md); `replay` plays such a file again.
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool seedGiven = false;
    // For tests of the crash-time recording only: a crash signal after that
    // many frames (not in --help; docs/replay.md).
    std::optional<int64_t> crashAfterFrames;
    // How well the autopilot plays: "novice", "casual" or "expert"
    // (default).
    std::optional<std::string> skill;
    // Headless: what the run would have sounded like, as a 16-bit stereo WAV.
    std::optional<std::string> recordSound;
    // The frames-per-second label from the start (F3 toggles it in play).
    bool fps = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one line; empty when the command line is good
};

// `args` without the program name.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string HelpText();

}  // namespace ss::app
