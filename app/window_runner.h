#pragma once
// The window front end: renders every frame and turns pointer, touch, keys and
// controllers into the engine's input. Null when there is no window to open
// (no display, or this build has none yet); the caller then runs headless.
// A window runs on the real clock: it gives background loads their time
// budget back with `engine.scenes().SetRepeatableLoads(0)`.
#include <memory>

#include "app/frontend.h"

namespace ss::app {

struct Options;
class ScenarioRunner;

std::unique_ptr<Frontend> MakeWindowFrontend(const Options& options);
// A scenario shown in a window at the fixed frame time. Never null: without
// a window it is a front end that says why and fails.
std::unique_ptr<Frontend> MakeScenarioWindowFrontend(const Options& options,
                                                     std::unique_ptr<ScenarioRunner> runner);

}  // namespace ss::app
