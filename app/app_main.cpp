#include "app/app_main.h"

#include <algorithm>

#include "app/application.h"
#include "app/autopilot/autopilot_runner.h"
#include "app/headless_runner.h"
#include "app/monkey/monkey_runner.h"
#include "app/replay/build_id.h"
#include "app/replay/content_hash.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_runner.h"
#include "app/scenario/scenario_runner.h"
#include "app/sound_recording.h"
#include "app/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game/autopilot/level_reached.h"
#include "game/level/saved_progress.h"
#include "game/simulation_version.h"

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

// An output path is checked before anything runs: a FIFO would hang the
// write at the end, a device is no file, and an hour of play is not to be
// lost to a typing slip.
bool OutputPathOk(const char* what, const std::string& path, std::ostream& err) {
    std::string why;
    if (file_write::IsWritablePath(path, why)) return true;
    err << "steelstride: cannot write " << what << " '" << path << "': " << why << "\n";
    return false;
}

RecordingHeader StartOfRun(Application& app, const Options& options, std::string run, int level,
                           bool adsStayUp, uint64_t content) {
    RecordingHeader h;
    h.build = BuildId();
    h.simulation = game::kSimulationVersion;
    h.content = content;
    h.seed = options.seed;
    h.run = std::move(run);
    h.scene = options.scene.value_or("0");
    h.level = level;
    h.ads = options.ads.value_or("default");
    h.adsStayUp = adsStayUp;
    h.platform = options.platform.value_or("default");
    const glm::vec2 screen = UiSystem::Of(app.engine()).screenPixels();
    h.screenWidth = static_cast<int>(screen.x);
    h.screenHeight = static_cast<int>(screen.y);
    h.store = app.store().values();
    return h;
}

int Replay(const Options& given, std::ostream& out, std::ostream& err) {
    Recording recording;
    std::vector<InputLine> lines;
    std::string error;
    const std::string content = given.content ? *given.content : Application::DefaultContentRoot();
    if (!LoadRecording(*given.replay, content, recording, lines, error)) {
        err << error << "\n";
        return 2;
    }
    // The run starts where the recorded one did.
    const RecordingHeader& h = recording.header;
    Options options = given;
    options.seed = h.seed;
    options.scene = h.scene;
    if (h.ads != "default") options.ads = h.ads;
    if (h.platform != "default") options.platform = h.platform;
    // Watched in a window of the recorded screen's size, where one can be.
    if (options.window && !options.size && h.screenWidth >= 320 && h.screenHeight >= 240 &&
        h.screenWidth <= 7680 && h.screenHeight <= 4320)
        options.size = std::make_pair(h.screenWidth, h.screenHeight);
    Application app(options);
    if (!app.Init()) return 1;
    SettingsStore& store = app.store();
    store.DeleteAll();
    for (const auto& [key, value] : h.store) store.SetInt(key, value);
    if (!app.LoadStartScene()) return 1;
    auto runner = std::make_unique<ReplayRunner>(*given.replay, std::move(recording),
                                                 std::move(lines), out, err);
    std::unique_ptr<Frontend> frontend;
    if (options.window)
        frontend = MakeReplayWindowFrontend(options, std::move(runner));
    else
        frontend = std::move(runner);
    return frontend->Run(app);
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

    if (options.replay) return Replay(options, out, err);
    if (options.record && !OutputPathOk("the recording", *options.record, err)) return 2;
    if (options.screenshot && !OutputPathOk("the screenshot", *options.screenshot, err)) return 2;

    // A script is checked whole before anything of the game runs.
    ScenarioScript script;
    if (options.scenario && !ReadScenario(*options.scenario, script, err)) return 2;
    for (const Command& c : script.commands)
        if (c.kind == Command::Kind::Shot && options.window) {
            std::string why;
            if (!file_write::IsWritablePath(c.name, why)) {
                err << script.file << ":" << c.line << ": " << c.text << ": cannot write '"
                    << c.name << "': " << why << "\n";
                return 2;
            }
        }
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
    const game::SkillProfile skill =
        game::SkillProfile::Named(options.skill.value_or("expert")).value_or(game::SkillProfile{});
    std::unique_ptr<Frontend> frontend;
    std::string run;          // what plays, as a recording names it
    bool windowPlay = false;  // full-screen ads wait for their close button
    if (options.autopilot && options.headless) {
        frontend = std::make_unique<AutopilotRunner>(autopilotLevel, options.levels, skill);
        run = "autopilot";
    } else if (options.autopilot) {
        // In a window the autopilot is an attract mode a player takes over.
        Options attract = options;
        attract.level = autopilotLevel;
        frontend = MakeWindowFrontend(attract);
        run = "autopilot-window";
        windowPlay = frontend != nullptr;
        if (!frontend) {
            err << "steelstride: no window could be opened; the autopilot plays headless\n";
            frontend = std::make_unique<AutopilotRunner>(autopilotLevel, options.levels, skill);
            run = "autopilot";
        }
    } else if (options.scenario) {
        auto runner = std::make_unique<ScenarioRunner>(std::move(script), out, err);
        if (options.window)
            frontend = MakeScenarioWindowFrontend(options, std::move(runner));
        else
            frontend = std::move(runner);
    } else if (options.monkey) {
        frontend = std::make_unique<MonkeyRunner>(*options.monkey, options.seed);
        run = "monkey";
    } else if (!options.headless) {
        frontend = MakeWindowFrontend(options);
        if (!frontend) err << "steelstride: no window could be opened; running headless\n";
        windowPlay = frontend && !options.screenshot;
        run = windowPlay ? "window" : "";
    }
    if (!frontend) {
        frontend = std::make_unique<HeadlessRunner>();
        run = "headless";
    }

    // Every run of the game is written down as it plays, from the store it
    // starts from (before the first scene's scripts wake and write to it):
    // kept in memory, and written out at the end (--record), at an error
    // line or a crash.
    std::unique_ptr<Recorder> recorder;
    if (!run.empty()) {
        uint64_t content = 0;
        std::string why;
        if (!ContentHash(app.engine().scenes().contentRoot(), content, why)) log::Info(why);
        const int level =
            options.autopilot
                ? autopilotLevel
                : std::clamp(app.store().GetInt(game::progress::kCurrentLevel) + 1, 1, 20);
        recorder = std::make_unique<Recorder>(
            StartOfRun(app, options, run, level, windowPlay, content), options.record,
            options.record ? *options.record : DefaultFlushPath(app.store().Path()));
        if (options.crashAfterFrames) recorder->CrashAfterFrames(*options.crashAfterFrames);
        app.SetRecorder(recorder.get());
    }
    if (!options.scenario || options.scene)
        if (!app.LoadStartScene()) return 1;
    std::unique_ptr<SoundRecording> sound;
    if (options.recordSound)
        sound = std::make_unique<SoundRecording>(AudioSystem::Of(app.engine()).mixer());
    int code = frontend->Run(app);
    if (recorder) {
        app.SetRecorder(nullptr);
        if (!recorder->Finish(app.engine()) && code == 0) code = 1;
    }
    if (sound) {
        std::string error;
        if (!sound->Write(*options.recordSound, error)) {
            err << "steelstride: " << error << "\n";
            return code == 0 ? 1 : code;
        }
        log::Info(
            "sound recording: " + std::to_string(sound->samples().size() / 2 / Mixer::kSampleRate) +
            " s, " + std::to_string(FullScaleSamples(sound->samples())) +
            " samples at full scale, in " + *options.recordSound);
    }
    return code;
}

}  // namespace ss::app
