#include "app/app_main.h"

#include "app/application.h"
#include "app/headless_runner.h"
#include "app/scenario/scenario_runner.h"
#include "app/window_runner.h"
#include "engine/core/file_read.h"

namespace ss::app {

namespace {

int Usage(std::ostream& err, const std::string& error) {
    err << "steelstride: " << error << " (see --help)\n";
    return 2;
}

bool ReadScenario(const std::string& file, ScenarioScript& script, std::ostream& err) {
    std::string text, why;
    if (file_read::ReadAll(file, kMaxScenarioBytes, text, why) != file_read::Status::Ok) {
        err << "steelstride: cannot read the scenario '" << file << "': " << why << "\n";
        return false;
    }
    script = ParseScenario(file, text);
    for (const std::string& e : script.errors) err << e << "\n";
    return script.errors.empty();
}

}  // namespace

int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> views(args.begin(), args.end());
    ParsedOptions parsed = ParseOptions(views);
    if (!parsed.error.empty()) return Usage(err, parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        out << HelpText();
        return 0;
    }

    // A script is checked whole before anything of the game runs.
    ScenarioScript script;
    if (options.scenario && !ReadScenario(*options.scenario, script, err)) return 2;
    // A picture needs a window: refused before the game runs, not at the line.
    if (options.scenario && !options.window)
        for (const Command& c : script.commands)
            if (c.kind == Command::Kind::Shot) {
                err << script.file << ":" << c.line << ": " << c.text
                    << ": a headless run draws nothing; run the scenario with --window\n";
                return 2;
            }

    Application app(options);
    if (!app.Init()) return 1;
    if (!options.scenario || options.scene)
        if (!app.LoadStartScene()) return 1;

    std::unique_ptr<Frontend> frontend;
    if (options.scenario) {
        auto runner = std::make_unique<ScenarioRunner>(std::move(script), out, err);
        if (options.window)
            frontend = MakeScenarioWindowFrontend(options, std::move(runner));
        else
            frontend = std::move(runner);
    } else if (!options.headless) {
        frontend = MakeWindowFrontend(options);
        if (!frontend) err << "steelstride: no window could be opened; running headless\n";
    }
    if (!frontend) frontend = std::make_unique<HeadlessRunner>();
    return frontend->Run(app);
}

}  // namespace ss::app
