#pragma once
// The window front end: renders every frame and turns pointer, touch, keys and
// controllers into the engine's input. Null when there is no window to open
// (no display, or this build has none yet); the caller then runs headless.
// A window steps the same fixed frames as headless runs, with the same
// repeatable background loads, so its runs replay headless.
#include <memory>

#include "app/frontend.h"

namespace ss::app {

struct Options;
class ScenarioRunner;
class ReplayRunner;

std::unique_ptr<Frontend> MakeWindowFrontend(const Options& options);
// A scenario shown in a window at the fixed frame time. Never null: without
// a window it is a front end that says why and fails.
std::unique_ptr<Frontend> MakeScenarioWindowFrontend(const Options& options,
                                                     std::unique_ptr<ScenarioRunner> runner);
// A replay shown in a window; never null, like the scenario's.
std::unique_ptr<Frontend> MakeReplayWindowFrontend(const Options& options,
                                                   std::unique_ptr<ReplayRunner> runner);

}  // namespace ss::app
