#include "app/autopilot/autopilot_runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/application.h"
#include "app/autopilot/pilot_touch.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/world_hash.h"
#include "engine/store/settings_store.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_reached.h"

namespace ss::app {

namespace {

volatile std::sig_atomic_t autopilotStopRequested = 0;
extern "C" void RequestAutopilotStop(int) {
    autopilotStopRequested = 1;
}

// A path as a scenario line writes it: quoted when it holds a space.
std::string ScenarioPath(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

std::string Seconds(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g",
                  static_cast<double>(frames) * Application::kFrameTime);
    return text;
}

std::string Line(const game::PilotTouch& t) {
    using Kind = game::PilotTouch::Kind;
    switch (t.kind) {
        case Kind::Axis: {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(t.value));
            return "axis " + t.name + " " + value;
        }
        case Kind::Hold:
            return "hold " + ScenarioPath(t.name);
        case Kind::Release:
            return "release " + ScenarioPath(t.name);
        case Kind::Press:
            return "press " + ScenarioPath(t.name);
    }
    return {};
}

std::string Summary(const game::Autopilot& pilot) {
    using Outcome = game::Autopilot::Outcome;
    const char* result = pilot.outcome() == Outcome::Won    ? "won"
                         : pilot.outcome() == Outcome::Lost ? "lost"
                                                            : "unfinished";
    const game::PilotKills& k = pilot.kills();
    char line[256];
    std::snprintf(line, sizeof line,
                  "autopilot: level %d %s after %.1f s of play; kills %d (soldiers %d, robot "
                  "shooters %d, tanks %d, zombies %d); points %d; health %.0f",
                  pilot.levelPlayed(), result, static_cast<double>(pilot.secondsPlayed()),
                  k.total(), k.soldiers, k.robots, k.tanks, k.zombies, pilot.points(),
                  static_cast<double>(std::max(0.0f, pilot.healthLeft())));
    return line;
}

}  // namespace

int AutopilotRunner::Run(Application& app) {
    Engine& engine = app.engine();
    std::ofstream record;
    if (record_) {
        record.open(*record_, std::ios::trunc);
        if (!record) {
            std::cerr << "steelstride: cannot write the record file '" << *record_ << "'\n";
            return 2;
        }
        record << "# A session the autopilot played, written down as a player's touches.\n"
               << "store-clear\n";
        // What a fresh store gained to open the first level played.
        SettingsStore fresh{std::filesystem::path()};
        for (const game::StoredKey& k : game::OpenLevelAsReached(fresh, level_))
            record << "store " << k.key << " " << k.value << "\n";
        record << "load 0\n";
    }
    autopilotStopRequested = 0;
    auto previousInt = std::signal(SIGINT, RequestAutopilotStop);
    auto previousTerm = std::signal(SIGTERM, RequestAutopilotStop);

    game::Autopilot pilot(level_, skill_);
    std::vector<game::PilotTouch> touches;
    int64_t frame = 0, written = 0;
    int64_t levelFrom = 0;  // the frame the level being played began at
    int won = 0;
    bool lost = false;
    for (; !autopilotStopRequested && !lost; ++frame) {
        if (pilot.outcome() != game::Autopilot::Outcome::Playing) {
            std::cout << Summary(pilot) << std::endl;
            lost = pilot.outcome() == game::Autopilot::Outcome::Lost;
            if (!lost && ++won == levels_) break;
            if (!lost) pilot.Continue();
            levelFrom = frame;
            continue;
        }
        // Each level has its own time: past it, the level is unfinished.
        if (frame - levelFrom >= framesPerLevel_) break;
        touches.clear();
        pilot.Decide(engine, touches);
        for (const game::PilotTouch& t : touches) {
            SendPilotTouch(engine, t);
            if (!record) continue;
            if (frame > written) record << "wait " << Seconds(frame - written) << "\n";
            written = frame;
            record << Line(t) << "\n";
        }
        engine.Frame(Application::kFrameTime);
    }
    if (record && frame > written) record << "wait " << Seconds(frame - written) << "\n";
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    if (won < levels_ && !lost) std::cout << Summary(pilot) << std::endl;
    std::cout << WorldHashLine(engine) << std::endl;
    return won == levels_ ? 0 : 1;
}

}  // namespace ss::app
