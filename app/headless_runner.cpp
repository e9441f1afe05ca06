#include "app/headless_runner.h"

#include <csignal>

#include "app/application.h"
#include "app/replay/recorder.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world_hash.h"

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
    int64_t n = 0;
    Recorder* recorder = app.recorder();
    for (; (!frames || n < *frames) && !stopRequested; ++n) {
        app.engine().Frame(Application::kFrameTime);
        if (recorder) recorder->FrameDone(app.engine());
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    // What CI and a person at a terminal can check a run by.
    const Scene& scene = app.engine().activeScene();
    log::Info("headless run: " + std::to_string(n) + " frames, ended in scene '" + scene.name() +
              "' (build position " + std::to_string(scene.buildIndex()) + ")");
    log::Info(WorldHashLine(app.engine()));
    return 0;
}

}  // namespace ss::app
