#include "app/options.h"

#include <charconv>

#include "app/plain_number.h"
#include "game/autopilot/skill_profile.h"

namespace ss::app {

namespace {

#ifndef __cpp_lib_to_chars
// This standard library's from_chars reads no floating-point numbers.
bool Whole(std::string_view text, double& out) {
    return ReadPlainNumber(text, out);
}
#endif

// Accepts the text only if the whole of it is one number: 12 passes, while 12x fails because
// reading stops before the end. from_chars takes no leading blank or plus sign, and a minus sign
// fails for an unsigned T, which is why --seed needs no check below zero.
template <class T>
bool Whole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto flag = [&](bool& out) {
            if (inlineValue)
                r.error = std::string(name) + " takes no value";
            else
                out = true;
        };
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = std::string(*inlineValue);
            } else if (i + 1 < args.size()) {
                out = std::string(args[++i]);
            } else {
                r.error = std::string(name) + " needs a value";
                return false;
            }
            if (out.empty()) {
                r.error = std::string(name) + " needs a value";
                return false;
            }
            return true;
        };
        std::string v;
        if (name == "--headless") {
            flag(o.headless);
        } else if (name == "--window") {
            flag(o.window);
        } else if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--scene") {
            if (value(v)) o.scene = v;
        } else if (name == "--frames") {
            int64_t n = 0;
            if (value(v)) {
                if (!Whole(v, n) || n < 0)
                    r.error =
                        "--frames needs a whole number of frames (0 or more), got '" + v + "'";
                else
                    o.frames = n;
            }
        } else if (name == "--seed") {
            uint64_t n = 0;
            if (value(v)) {
                if (!Whole(v, n))
                    r.error = "--seed needs a whole number (0 or more), got '" + v + "'";
                else
                    o.seed = n;
                o.seedGiven = true;
            }
        } else if (name == "--store") {
            if (value(v)) o.store = v;
        } else if (name == "--content") {
            if (value(v)) o.content = v;
        } else if (name == "--baked") {
            if (value(v)) o.baked = v;
        } else if (name == "--scenario") {
            if (value(v)) o.scenario = v;
        } else if (name == "--monkey") {
            double seconds = 0;
            if (value(v)) {
                if (!Whole(v, seconds) || !(seconds > 0 && seconds <= kMaxMonkeySeconds))
                    r.error = "--monkey needs seconds of play, more than 0 and at most " +
                              std::to_string(static_cast<int>(kMaxMonkeySeconds)) + ", got '" + v +
                              "'";
                else
                    o.monkey = seconds;
            }
        } else if (name == "--size") {
            if (value(v)) {
                const size_t x = v.find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !Whole(std::string_view(v).substr(0, x), w) ||
                    !Whole(std::string_view(v).substr(x + 1), h) || w < 320 || h < 240 ||
                    w > 7680 || h > 4320)
                    r.error = "--size needs WIDTHxHEIGHT in pixels, 320x240 to 7680x4320, got '" +
                              v + "'";
                else
                    o.size = std::make_pair(w, h);
            }
        } else if (name == "--safe-area") {
            if (value(v)) {
                std::array<int, 4> insets{};
                std::string_view rest(v);
                bool ok = true;
                for (int k = 0; k < 4 && ok; ++k) {
                    const size_t comma = k < 3 ? rest.find(',') : rest.size();
                    ok = comma != std::string_view::npos &&
                         Whole(rest.substr(0, comma), insets[k]) && insets[k] >= 0 &&
                         insets[k] <= 2000;
                    if (ok) rest = k < 3 ? rest.substr(comma + 1) : std::string_view();
                }
                if (!ok)
                    r.error =
                        "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in pixels, 0 to 2000 "
                        "each, got '" +
                        v + "'";
                else
                    o.safeArea = insets;
            }
        } else if (name == "--screenshot") {
            if (value(v)) o.screenshot = v;
        } else if (name == "--ads") {
            if (value(v)) {
                if (v != "serve" && v != "fail" && v != "nofill")
                    r.error = "--ads needs serve, fail or nofill, got '" + v + "'";
                else
                    o.ads = v;
            }
        } else if (name == "--platform") {
            if (value(v)) {
                if (v != "desktop" && v != "android" && v != "ios")
                    r.error = "--platform needs desktop, android or ios, got '" + v + "'";
                else
                    o.platform = v;
            }
        } else if (name == "--autopilot") {
            flag(o.autopilot);
        } else if (name == "--level" || name == "--levels") {
            int64_t n = 0;
            if (value(v)) {
                if (!Whole(v, n) || n < 1 || n > 20)
                    r.error =
                        std::string(name) + " needs a whole number from 1 to 20, got '" + v + "'";
                else if (name == "--level")
                    o.level = static_cast<int>(n);
                else
                    o.levels = static_cast<int>(n);
            }
        } else if (name == "--record") {
            if (value(v)) o.record = v;
        } else if (name == "--replay") {
            if (value(v)) o.replay = v;
        } else if (name == "--crash-after-frames") {
            int64_t n = 0;
            if (value(v)) {
                if (!Whole(v, n) || n < 1)
                    r.error =
                        "--crash-after-frames needs a whole number of frames (1 or more), "
                        "got '" +
                        v + "'";
                else
                    o.crashAfterFrames = n;
            }
        } else if (name == "--skill") {
            if (value(v)) {
                if (!game::SkillProfile::Named(v))
                    r.error = "--skill needs novice, casual or expert, got '" + v + "'";
                else
                    o.skill = v;
            }
        } else if (name == "--record-sound") {
            if (value(v)) o.recordSound = v;
        } else if (name == "--fps") {
            flag(o.fps);
        } else if (arg.starts_with("-")) {
            r.error = "unknown option '" + std::string(arg) + "'";
        } else {
            r.error = "unexpected argument '" + std::string(arg) + "'";
        }
    }
    if (r.error.empty() && o.recordSound &&
        (o.window || o.screenshot || !(o.headless || o.scenario)))
        r.error = "--record-sound records a headless run (--headless or --scenario)";
    if (r.error.empty() && o.scenario && o.frames)
        r.error = "--frames cannot be used with --scenario: the scenario advances time itself";
    if (r.error.empty() && o.monkey &&
        (o.scenario || o.frames || o.window || o.screenshot || o.autopilot))
        r.error = std::string("--monkey plays headless for its own time; it cannot be used with ") +
                  (o.scenario    ? "--scenario"
                   : o.frames    ? "--frames"
                   : o.window    ? "--window"
                   : o.autopilot ? "--autopilot"
                                 : "--screenshot");
    if (r.error.empty() && o.window && o.headless)
        r.error = "--window and --headless cannot be used together";
    if (r.error.empty() && o.screenshot && (o.headless || o.scenario || o.window))
        r.error = std::string("--screenshot draws in a window; it cannot be used with ") +
                  (o.headless   ? "--headless"
                   : o.scenario ? "--scenario"
                                : "--window");
    if (r.error.empty() && !o.autopilot && (o.level || o.levels != 1))
        r.error = "--level and --levels go with --autopilot";
    if (r.error.empty() && !o.autopilot && o.skill) r.error = "--skill goes with --autopilot";
    if (r.error.empty() && o.autopilot && !o.headless && o.levels != 1)
        r.error = "--levels goes with --autopilot --headless";
    if (r.error.empty() && o.record && (o.scenario || o.screenshot || o.replay))
        r.error = std::string("--record writes down a run of the game; it cannot be used with ") +
                  (o.scenario     ? "--scenario"
                   : o.screenshot ? "--screenshot"
                                  : "--replay");
    if (r.error.empty() && o.replay &&
        (o.scenario || o.screenshot || o.autopilot || o.monkey || o.frames || o.store || o.scene ||
         o.seedGiven || o.ads || o.platform))
        r.error = std::string(
                      "--replay plays the recorded run from its own start; it cannot be "
                      "used with ") +
                  (o.scenario     ? "--scenario"
                   : o.screenshot ? "--screenshot"
                   : o.autopilot  ? "--autopilot"
                   : o.monkey     ? "--monkey"
                   : o.frames     ? "--frames"
                   : o.store      ? "--store"
                   : o.scene      ? "--scene"
                   : o.seedGiven  ? "--seed"
                   : o.ads        ? "--ads"
                                  : "--platform");
    if (r.error.empty() && o.autopilot && (o.scenario || o.screenshot || o.frames))
        r.error = std::string("--autopilot plays a session of its own; it cannot be used with ") +
                  (o.scenario     ? "--scenario"
                   : o.screenshot ? "--screenshot"
                                  : "--frames");
    if (r.error.empty() && o.fps && (o.headless || o.scenario || o.screenshot || o.monkey))
        r.error = std::string("--fps counts a played window's frames; it cannot be used with ") +
                  (o.headless     ? "--headless"
                   : o.scenario   ? "--scenario"
                   : o.screenshot ? "--screenshot"
                                  : "--monkey");
    return r;
}

std::string HelpText() {
    return "usage: steelstride [--headless] [--scene NAME] [--frames N] [--seed N] [--store PATH]\n"
           "                   [--content DIR] [--baked DIR] [--scenario FILE [--window]]\n"
           "                   [--monkey SECONDS] [--screenshot FILE] [--size WxH] [--ads MODE]\n"
           "                   [--platform NAME] [--autopilot [--level N] [--levels K]\n"
           "                   [--skill NAME]] [--record FILE] [--replay FILE [--window]]\n"
           "                   [--fps] [--help]\n"
           "\n"
           "  --headless       run without a window, at a fixed frame time of 1/60 s\n"
           "  --scene NAME     the scene to start in: a name or a build position (default 0)\n"
           "  --frames N       stop after N frames (default: run until interrupted)\n"
           "  --seed N         seed of the game's random numbers (default 1)\n"
           "  --store PATH     the settings file (default: the user's; a scenario keeps its\n"
           "                   settings in memory unless this is given)\n"
           "  --content DIR    the content folder (default: the game's own)\n"
           "  --baked DIR      the folder of files baked from the content, such as\n"
           "                   navigation meshes (default: this build's)\n"
           "  --scenario FILE  run a scenario script headless (see docs/scenarios.md); exits 0\n"
           "                   when every expectation holds, 1 when one fails, 2 when the\n"
           "                   script cannot be read\n"
           "  --monkey SECONDS play headless for SECONDS with random input seeded by --seed\n"
           "                   (settings in memory unless --store is given); exits 1 if\n"
           "                   anything logged an error\n"
           "  --window         with --scenario: show it in a 1280 x 720 window at the same\n"
           "                   fixed frame time (under no display, in xvfb-run -a); its\n"
           "                   'shot FILE' lines save the frame as a PNG\n"
           "  --screenshot FILE\n"
           "                   draw --frames frames (default 1) at a fixed frame time in a\n"
           "                   hidden 1280 x 720 window and save the last one as a PNG\n"
           "  --size WxH       the window's size in pixels, and of its pictures (default\n"
           "                   1280x720)\n"
           "  --safe-area L,T,R,B\n"
           "                   the window's safe area as insets in pixels (a phone's cutout,\n"
           "                   rounded corners, gesture bar; default none)\n"
           "  --ads MODE       serve (as content/ads/ads.json says), fail (every ad network\n"
           "                   fails) or nofill (no request is ever filled)\n"
           "  --platform NAME  run as desktop, android or ios (phones ask for more ads)\n"
           "  --autopilot      the autopilot plays from launch: in a window until a player\n"
           "                   presses anything (attract mode); with --headless it prints one\n"
           "                   line per level and exits 0 when it won every level, 1 otherwise\n"
           "                   (see docs/autopilot.md)\n"
           "  --level N        with --autopilot: start at level N (1 to 20; default: the\n"
           "                   stored current level)\n"
           "  --levels K       with --autopilot --headless: play K levels in a row (default 1)\n"
           "  --record FILE    write the run down (window play, headless, autopilot,\n"
           "                   monkey): its start, input and world hashes (docs/replay.md)\n"
           "  --replay FILE    play a recorded run again headless (with --window, in a\n"
           "                   window) and check every world hash; exits 0 when all match,\n"
           "                   1 at the first that differs, 2 for a file it cannot replay\n"
           "  --skill NAME     with --autopilot: play as a novice, casual or expert player\n"
           "                   (default expert; see docs/autopilot.md)\n"
           "  --record-sound FILE\n"
           "                   with --headless or --scenario: write what the run sounded\n"
           "                   like as a 16-bit stereo WAV, and log how many samples\n"
           "                   reached full scale\n"
           "  --fps            show frames per second in the bottom-left corner (F3 toggles\n"
           "                   it in play)\n"
           "  --help           show this text\n";
}

}  // namespace ss::app
