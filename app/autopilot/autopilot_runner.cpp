#include "app/autopilot/autopilot_runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/application.h"
#include "app/autopilot/pilot_touch.h"
#include "app/replay/input_lines.h"
#include "app/replay/recorder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/world_hash.h"
#include "engine/store/settings_store.h"
#include "game/autopilot/autopilot.h"

namespace ss::app {

namespace {

volatile std::sig_atomic_t autopilotStopRequested = 0;
extern "C" void RequestAutopilotStop(int) {
    autopilotStopRequested = 1;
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
    Recorder* recorder = app.recorder();
    autopilotStopRequested = 0;
    auto previousInt = std::signal(SIGINT, RequestAutopilotStop);
    auto previousTerm = std::signal(SIGTERM, RequestAutopilotStop);

    game::Autopilot pilot(level_, skill_);
    std::vector<game::PilotTouch> touches;
    int won = 0;
    bool lost = false;
    // A level's end takes one turn in which no frame runs; the recorder
    // counts only the frames that do.
    int64_t levelFrom = 0;  // the turn the level being played began at
    for (int64_t turn = 0; !autopilotStopRequested && !lost; ++turn) {
        if (pilot.outcome() != game::Autopilot::Outcome::Playing) {
            std::cout << Summary(pilot) << std::endl;
            lost = pilot.outcome() == game::Autopilot::Outcome::Lost;
            if (!lost && ++won == levels_) break;
            if (!lost) pilot.Continue();
            levelFrom = turn;
            continue;
        }
        // Each level has its own time: past it, the level is unfinished.
        if (turn - levelFrom >= framesPerLevel_) break;
        touches.clear();
        pilot.Decide(engine, touches);
        for (const game::PilotTouch& t : touches) {
            if (recorder) recorder->Note(TouchLine(t));
            SendPilotTouch(engine, t);
        }
        engine.Frame(Application::kFrameTime);
        if (recorder) recorder->FrameDone(engine);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    if (won < levels_ && !lost) std::cout << Summary(pilot) << std::endl;
    std::cout << WorldHashLine(engine) << std::endl;
    return won == levels_ ? 0 : 1;
}

}  // namespace ss::app
