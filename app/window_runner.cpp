#include "app/window_runner.h"

#include "app/replay/replay_runner.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/window_runner.h"

namespace ss::app {

std::unique_ptr<Frontend> MakeWindowFrontend(const Options& options) {
    return OpenWindowFrontend(options);
}

std::unique_ptr<Frontend> MakeScenarioWindowFrontend(const Options& options,
                                                     std::unique_ptr<ScenarioRunner> runner) {
    return OpenScenarioWindowFrontend(options, std::move(runner));
}

std::unique_ptr<Frontend> MakeReplayWindowFrontend(const Options& options,
                                                   std::unique_ptr<ReplayRunner> runner) {
    return OpenReplayWindowFrontend(options, std::move(runner));
}

}  // namespace ss::app
