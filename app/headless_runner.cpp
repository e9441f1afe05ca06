/*
 * Steps the engine by a fixed time per frame until the frame limit is reached or a signal sets a
 * flag, which is checked between frames.
 */
#include "app/headless_runner.h"

#include <csignal>

#include "app/application.h"

namespace ss::app {

namespace {
// Set from a signal handler, which can touch nothing else.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}
}  // namespace

int HeadlessRunner::Run(Application& app) {
    stopRequested = 0;
    auto previousInt = std::signal(SIGINT, RequestStop);
    auto previousTerm = std::signal(SIGTERM, RequestStop);
    const auto& frames = app.options().frames;
    for (int64_t n = 0; (!frames || n < *frames) && !stopRequested; ++n)
        app.engine().Frame(Application::kFrameTime);
    // Put back so that a caller, such as a test, gets its own signal handling again.
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return 0;
}

}  // namespace ss::app
