#pragma once
// What drives the game's frames: the headless loop, the window (which
// renders and feeds input), or the scenario runner.
namespace ss::app {

class Application;

class Frontend {
  public:
    virtual ~Frontend() = default;
    // Runs until done; returns the process exit code.
    virtual int Run(Application& app) = 0;
};

}  // namespace ss::app
