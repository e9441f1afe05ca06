#include "app/monkey/monkey_runner.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/application.h"
#include "app/monkey/monkey_hands.h"
#include "app/replay/recorder.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world_hash.h"

namespace ss::app {

namespace {

// Resident memory in MiB, from the kernel's own count.
long ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// A progress line this often, so a long run shows its memory over time.
constexpr int64_t kReportFrames = 60 * 60;
// The first error lines are repeated in the summary; the rest only counted.
constexpr size_t kErrorsKept = 5;

}  // namespace

int MonkeyRunner::Run(Application& app) {
    Engine& engine = app.engine();
    Recorder* recorder = app.recorder();
    MonkeyHands hands(seed_, recorder);
    // Lines still reach the streams; errors are counted and dropped at once,
    // so a long run holds no growing record of its log.
    log::Capture capture(/*quiet=*/false);
    uint64_t errors = 0;
    std::vector<std::string> firstErrors;
    // Frames in each scene, and of those the frames the clock ran (not
    // paused): where the play went.
    std::map<std::string, std::pair<int64_t, int64_t>> scenes;
    uint64_t sceneChanges = 0;
    std::string scene = engine.activeScene().name();
    const long startMiB = ResidentMiB();
    long peakMiB = startMiB;

    const auto frames = static_cast<int64_t>(std::llround(seconds_ / Application::kFrameTime));
    for (int64_t n = 1; n <= frames; ++n) {
        hands.BeforeFrame(engine);
        engine.Frame(Application::kFrameTime);
        if (recorder) recorder->FrameDone(engine);
        for (const log::Line& line : capture.Lines()) {
            if (line.level != log::Level::Error) continue;
            ++errors;
            if (firstErrors.size() < kErrorsKept) firstErrors.push_back(line.text);
        }
        capture.Clear();
        if (engine.activeScene().name() != scene) {
            scene = engine.activeScene().name();
            ++sceneChanges;
        }
        auto& [inScene, running] = scenes[scene];
        ++inScene;
        running += engine.time().timeScale > 0;
        if (n % kReportFrames == 0 || n == frames) {
            const long mib = ResidentMiB();
            peakMiB = std::max(peakMiB, mib);
            log::Info("monkey: at " + std::to_string(n / 60) + " s in scene '" + scene +
                      "', resident " + std::to_string(mib) + " MiB, " + std::to_string(errors) +
                      " error line(s)");
        }
    }

    const MonkeyCounts& c = hands.counts();
    std::string visited;
    for (const auto& [name, time] : scenes)
        visited += (visited.empty() ? "" : ", ") + name + " " + std::to_string(time.first / 60) +
                   " s (" + std::to_string(time.second / 60) + " s running)";
    log::Info("monkey: " + std::to_string(frames) + " frames (" + std::to_string(frames / 60) +
              " s), seed " + std::to_string(seed_) + ": " + std::to_string(c.taps) + " taps and " +
              std::to_string(c.drags) + " drags on controls, " + std::to_string(c.strayTaps) +
              " stray taps, " + std::to_string(c.axes) + " stick moves, " + std::to_string(c.fire) +
              " fire presses; " + std::to_string(sceneChanges) + " scene changes (" + visited +
              "); resident " + std::to_string(startMiB) + " MiB at start, " +
              std::to_string(peakMiB) + " MiB at most; " + std::to_string(errors) +
              " error line(s)");
    for (const std::string& e : firstErrors) log::Info("monkey: error line: " + e);
    log::Info(WorldHashLine(engine));
    return errors ? 1 : 0;
}

}  // namespace ss::app
