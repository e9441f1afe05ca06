#pragma once
// The game as the executable runs it: the engine, the settings store, the
// registered script classes and the content folder. A front end (headless,
// window, scenario runner) drives its frames.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"

namespace ss::app {

class Recorder;

class Application {
  public:
    // Headless runs and scenarios advance by this much per frame.
    static constexpr double kFrameTime = 1.0 / 60.0;
    // Objects a background load builds per headless frame.
    static constexpr size_t kRepeatableLoadItems = 500;

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers the script classes, seeds the random source, opens the store
    // and reads the build list. False if the content folder cannot be used
    // (the reason is logged).
    bool Init();
    // --scene, or build position 0; between frames. False if it cannot load.
    bool LoadStartScene();

    Engine& engine() { return engine_; }
    SettingsStore& store() { return *store_; }
    const Options& options() const { return options_; }
    // What writes this run down, if anything does: front ends note the input
    // they send and report every frame (app/replay/recorder.h).
    Recorder* recorder() { return recorder_; }
    void SetRecorder(Recorder* recorder) { recorder_ = recorder; }

    // The content folder the game ships with.
    static std::string DefaultContentRoot();

  private:
    Options options_;
    Recorder* recorder_ = nullptr;
    std::unique_ptr<SettingsStore> store_;
    // Declared after the store so it ends first: scripts may write settings
    // while they end.
    Engine engine_;
};

}  // namespace ss::app
