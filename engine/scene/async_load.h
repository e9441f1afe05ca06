#pragma once
// The handle of a background scene load. Scripts keep it (`asyncLevelLoad`),
// read its progress each frame and wait for it:
//
//     load_ = engine().scenes().LoadSceneAsync("GamePlay");
//     co_await ss::WaitUntil([this] { return load_->isDone(); });
//
// The wait is checked every frame whatever the time scale, so a load started
// at time scale 0 completes. Main thread only.
#include <string>

namespace ss {

class AsyncLoad {
  public:
    explicit AsyncLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    // 0 to 1: reading and checking the file, then building its objects; 1
    // once the new scene is the active one.
    float progress() const { return progress_; }
    // The new scene is active, or the load failed (the old scene stays).
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    friend class SceneManager;
    void Report(float progress) {
        if (progress > progress_) progress_ = progress;
    }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
    }
    void Fail(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

}  // namespace ss
