// The web build's entry: the game as a page. The browser keeps the page's
// objects alive after main returns, and the animation frames go on driving
// them (web_runner.h).
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/replay/recorder.h"
#include "app/web/web_recording.h"
#include "app/web/web_runner.h"
#include "app/web/web_store.h"
#include "engine/core/log.h"
#include "kits/browser/browser.h"
#include "kits/browser/user_agent.h"

namespace {

struct WebGame {
    explicit WebGame(const ss::app::Options& options) : app(options) {}
    ss::app::Application app;
    std::unique_ptr<ss::app::Recorder> recorder;
    std::unique_ptr<ss::app::WebRunner> runner;
};

// The browser's own word for what it runs on, kept by emscripten's allocator.
EM_JS(char*, BrowserUserAgent, (), { return stringToNewUTF8(String(navigator.userAgent)); });
EM_JS(int, BrowserTouchPoints, (), { return navigator.maxTouchPoints || 0; });

// A phone's browser plays the game as that phone does.
ss::DevicePlatform TakeThePlatformFromTheBrowser(ss::Engine& engine) {
    char* agent = BrowserUserAgent();
    const ss::DevicePlatform platform = ss::PlatformOfUserAgent(agent, BrowserTouchPoints());
    std::free(agent);
    ss::Browser::Of(engine).SetPlatform(platform);
    ss::log::Info(std::string("web: playing as ") +
                  (platform == ss::DevicePlatform::Android ? "an Android phone"
                   : platform == ss::DevicePlatform::IOS   ? "an iPhone or iPad"
                                                           : "a desktop"));
    return platform;
}

ss::app::Options PageOptions() {
    ss::app::Options options;
    options.store = ss::app::kWebStoreFile;
    return options;
}

}  // namespace

int main() {
    // Lives as long as the page: the browser never ends the program.
    static std::optional<WebGame> game;
    game.emplace(PageOptions());
    ss::app::Application& app = game->app;
    if (!app.Init()) return 1;
    const ss::DevicePlatform platform = TakeThePlatformFromTheBrowser(app.engine());
    // Written down from the store as it is before the first scene wakes.
    game->recorder = ss::app::StartWebRecording(app, platform);
    app.SetRecorder(game->recorder.get());
    const std::optional<int64_t> errorAfter = ss::app::ErrorAfterFramesOfThePage();
    if (!app.LoadStartScene()) return 1;
    ss::app::FlushAfterEachSave(app.store());
    std::string error;
    game->runner = ss::app::WebRunner::Open(app, &error);
    if (!game->runner) {
        ss::log::Error("web: the game cannot draw in this browser: " + error);
        return 1;
    }
    if (errorAfter) game->runner->ErrorAfterFrames(*errorAfter);
    game->runner->Start();
    return 0;
}
