#pragma once
// Scene loading by name or build position, at once or in the background.
// Reached from scripts through `engine().scenes()`.
//
// At once: the file is read and built now and the new scene replaces the
// active one at the end of the frame. In the background: a worker thread reads
// and checks the file, the main thread builds objects under a time budget per
// frame, and the switch happens at a frame's end. Either way objects kept
// alive (KeepAcrossLoads) survive, the old scene's objects run their disable
// and destroy hooks, and a scene that fails to load changes nothing: the error
// is logged and the current scene stays.
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/async_load.h"
#include "engine/scene/content_build_list.h"
#include "engine/scene/content_files.h"

namespace ss {

class AsyncLoadJob;
class Engine;
class Scene;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The content folder; reads its build list. False, with the errors
    // logged, if the list is missing or broken (the list is then empty).
    bool SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return files_.root(); }
    const BuildList& buildList() const { return buildList_; }
    // Where the files that the build makes from the content live (baked
    // navigation meshes): the build's own folder unless set.
    void SetBakedRoot(std::filesystem::path root) { bakedRoot_ = std::move(root); }
    const std::filesystem::path& bakedRoot() const { return bakedRoot_; }
    // The build tree's folder of baked files, as the build configured it.
    static std::filesystem::path DefaultBakedRoot();
    int sceneCountInBuildSettings() const { return buildList_.size(); }
    Scene& activeScene() const;

    // At once; the switch happens at the end of the current frame. False if
    // the scene cannot be loaded (logged; nothing changes).
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Between frames only (start-up, the scenario runner): switches now and
    // runs the new scene's wake and start steps before returning.
    bool LoadSceneNow(std::string_view name);
    bool LoadSceneNow(int buildIndex);

    // In the background. Never null: a scene that cannot be found or read
    // gives a handle that is done and failed.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    bool loading() const { return !jobs_.empty(); }

    // Main-thread time per frame spent building a background load.
    void SetBuildBudget(std::chrono::nanoseconds budget) { budget_ = budget; }
    std::chrono::nanoseconds buildBudget() const { return budget_; }
    // Headless runs must repeat frame for frame, which thread timing would
    // spoil: with `objectsPerFrame` > 0 a background load waits for its worker
    // at the first frame's end and then builds that many items per frame,
    // whatever the clock says. Zero (the default) goes back to the time budget.
    void SetRepeatableLoads(size_t objectsPerFrame) { repeatableItems_ = objectsPerFrame; }
    // Whether runs must repeat frame for frame: work that would finish on
    // another thread at a moment of its own is done at once instead.
    bool repeatableLoads() const { return repeatableItems_ > 0; }

    // The reason the last load of any kind failed, empty after a success.
    const std::string& lastError() const { return lastError_; }

    // The frame's switch step (Engine::Frame calls it before a pending switch).
    void FrameEnd();

    // "3" is build position 3; anything else is a name.
    static std::optional<int> AsBuildPosition(std::string_view text);

  private:
    const BuildEntry* Entry(std::string_view name);
    const BuildEntry* Entry(int buildIndex);
    std::unique_ptr<Scene> Build(const BuildEntry& entry);
    std::shared_ptr<AsyncLoad> StartAsync(const BuildEntry* entry, std::string label);
    void Fail(std::string error);
    void FailJob(AsyncLoadJob& job, std::string error);

    Engine& engine_;
    ContentFiles files_;
    std::filesystem::path bakedRoot_ = DefaultBakedRoot();
    BuildList buildList_;
    std::deque<std::unique_ptr<AsyncLoadJob>> jobs_;
    std::chrono::nanoseconds budget_ = std::chrono::microseconds(1250);
    size_t repeatableItems_ = 0;
    std::string lastError_;
};

}  // namespace ss
