#pragma once
// Frames at the fixed frame time with no window: for a number of frames, or
// until the process is asked to stop (SIGINT, SIGTERM).
#include "app/frontend.h"

namespace ss::app {

class HeadlessRunner final : public Frontend {
  public:
    int Run(Application& app) override;
};

}  // namespace ss::app
