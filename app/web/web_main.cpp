// The web build's entry: the game as a page. The browser keeps the page's
// objects alive after main returns, and the animation frames go on driving
// them (web_runner.h).
#include <optional>

#include "app/application.h"
#include "app/web/web_runner.h"
#include "app/web/web_store.h"
#include "engine/core/log.h"

namespace {

struct WebGame {
    explicit WebGame(const ss::app::Options& options) : app(options) {}
    ss::app::Application app;
    std::unique_ptr<ss::app::WebRunner> runner;
};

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
    if (!app.Init() || !app.LoadStartScene()) return 1;
    ss::app::FlushAfterEachSave(app.store());
    std::string error;
    game->runner = ss::app::WebRunner::Open(app, &error);
    if (!game->runner) {
        ss::log::Error("web: the game cannot draw in this browser: " + error);
        return 1;
    }
    game->runner->Start();
    return 0;
}
