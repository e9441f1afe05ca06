/*
 * Forwards to the window code and returns its front end, or null, unchanged.
 */
#include "app/window_runner.h"

#include "app/window/window_runner.h"

namespace ss::app {

std::unique_ptr<Frontend> MakeWindowFrontend(const Options& options) {
    return OpenWindowFrontend(options);
}

}  // namespace ss::app
