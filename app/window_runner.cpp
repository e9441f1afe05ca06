#include "app/window_runner.h"

namespace ss::app {

// The window front end plugs in here.
std::unique_ptr<Frontend> MakeWindowFrontend(const Options&) {
    return nullptr;
}

}  // namespace ss::app
