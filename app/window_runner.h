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

std::unique_ptr<Frontend> MakeWindowFrontend(const Options& options);

}  // namespace ss::app
