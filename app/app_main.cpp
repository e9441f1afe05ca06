#include "app/app_main.h"

#include <algorithm>

#include "app/application.h"
#include "app/autopilot/autopilot_runner.h"
#include "app/headless_runner.h"
#include "app/monkey/monkey_runner.h"
#include "app/scenario/scenario_runner.h"
#include "app/sound_recording.h"
#include "app/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/autopilot/level_reached.h"
#include "game/level/saved_progress.h"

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
    int autopilotLevel = 0;
    if (options.autopilot) {
        // A level past the padlocks is opened in the store first, as a saved
        // game that has reached it would have it (its padlock and the powers
        // of the levels before); level select does the rest.
        SettingsStore& store = app.store();
        namespace progress = game::progress;
        autopilotLevel = options.level
                             ? *options.level
                             : std::clamp(store.GetInt(progress::kCurrentLevel) + 1, 1, 20);
        game::OpenLevelAsReached(store, autopilotLevel);
    }
    if (!options.scenario || options.scene)
        if (!app.LoadStartScene()) return 1;

    const game::SkillProfile skill =
        game::SkillProfile::Named(options.skill.value_or("expert")).value_or(game::SkillProfile{});
    std::unique_ptr<Frontend> frontend;
    if (options.autopilot && options.headless) {
        frontend = std::make_unique<AutopilotRunner>(autopilotLevel, options.levels, options.record,
                                                     skill);
    } else if (options.autopilot) {
        // In a window the autopilot is an attract mode a player takes over.
        Options attract = options;
        attract.level = autopilotLevel;
        frontend = MakeWindowFrontend(attract);
        if (!frontend) {
            err << "steelstride: no window could be opened; the autopilot plays headless\n";
            frontend = std::make_unique<AutopilotRunner>(autopilotLevel, options.levels,
                                                         options.record, skill);
        }
    } else if (options.scenario) {
        auto runner = std::make_unique<ScenarioRunner>(std::move(script), out, err);
        if (options.window)
            frontend = MakeScenarioWindowFrontend(options, std::move(runner));
        else
            frontend = std::move(runner);
    } else if (options.monkey) {
        frontend = std::make_unique<MonkeyRunner>(*options.monkey, options.seed);
    } else if (!options.headless) {
        frontend = MakeWindowFrontend(options);
        if (!frontend) err << "steelstride: no window could be opened; running headless\n";
    }
    if (!frontend) frontend = std::make_unique<HeadlessRunner>();
    if (!options.recordSound) return frontend->Run(app);
    SoundRecording recording(AudioSystem::Of(app.engine()).mixer());
    const int code = frontend->Run(app);
    std::string error;
    if (!recording.Write(*options.recordSound, error)) {
        err << "steelstride: " << error << "\n";
        return code == 0 ? 1 : code;
    }
    log::Info(
        "sound recording: " + std::to_string(recording.samples().size() / 2 / Mixer::kSampleRate) +
        " s, " + std::to_string(FullScaleSamples(recording.samples())) +
        " samples at full scale, in " + *options.recordSound);
    return code;
}

}  // namespace ss::app
