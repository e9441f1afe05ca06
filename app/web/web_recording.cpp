#include "app/web/web_recording.h"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "app/replay/build_id.h"
#include "app/replay/content_hash.h"
#include "app/replay/recorder.h"
#include "app/web/web_store.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game/level/saved_progress.h"
#include "game/simulation_version.h"

namespace ss::app {

namespace {

// web_store.js offers the file on the page.
EM_JS(void, OfferKeptRecording, (const char* path),
      { Module.steelstrideRecordingKept(UTF8ToString(path)); });

// The address's own value, kept by emscripten's allocator; null without one.
EM_JS(char*, PageErrorAfterFrames, (), {
    var value = new URLSearchParams(location.search).get('error-after-frames');
    if (value == null) return 0;
    return stringToNewUTF8(value);
});

const char* PlatformWord(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android:
            return "android";
        case DevicePlatform::IOS:
            return "ios";
        default:
            return "desktop";
    }
}

}  // namespace

std::unique_ptr<Recorder> StartWebRecording(Application& app, DevicePlatform platform) {
    uint64_t content = 0;
    std::string why;
    if (!ContentHash(app.engine().scenes().contentRoot(), content, why)) log::Info(why);
    RecordingHeader h;
    h.build = BuildId();
    h.simulation = game::kSimulationVersion;
    h.content = content;
    h.seed = app.options().seed;
    h.run = "window";
    h.scene = "0";
    h.level = std::clamp(app.store().GetInt(game::progress::kCurrentLevel) + 1, 1, 20);
    h.ads = "default";
    // The page's full-screen ads wait for their close button.
    h.adsStayUp = true;
    // The replay plays as the phone the page played as.
    h.platform = PlatformWord(platform);
    const glm::vec2 screen = UiSystem::Of(app.engine()).screenPixels();
    h.screenWidth = static_cast<int>(screen.x);
    h.screenHeight = static_cast<int>(screen.y);
    h.store = app.store().values();
    auto recorder = std::make_unique<Recorder>(h, std::nullopt, DefaultFlushPath(kWebStoreFile));
    recorder->SetOnWritten([](const std::string& path) {
        FlushStoreFolder();
        OfferKeptRecording(path.c_str());
    });
    return recorder;
}

std::optional<int64_t> ErrorAfterFramesOfThePage() {
    char* text = PageErrorAfterFrames();
    if (!text) return std::nullopt;
    const std::string value = text;
    std::free(text);
    int64_t frames = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
    if (ec != std::errc() || end != value.data() + value.size() || frames < 1) {
        log::Error("web: error-after-frames needs a whole number of frames (1 or more), got '" +
                   value + "'");
        return std::nullopt;
    }
    return frames;
}

}  // namespace ss::app
