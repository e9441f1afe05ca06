#pragma once
// Bakes or loads a navigation mesh on a thread of its own while the game
// goes on: the main thread polls `done`, shows `progress` and takes the
// result. Destroying an unfinished job cancels it and waits for the thread.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/worker_thread.h"
#include "engine/nav/nav_bake_progress.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace ss {

class NavMeshJob {
  public:
    static std::unique_ptr<NavMeshJob> Bake(NavGeometry geometry, const NavBakeSettings& settings);
    static std::unique_ptr<NavMeshJob> Load(std::string path);
    // Loads the baked file; when it is missing or broken, bakes instead and
    // says why in `note`.
    static std::unique_ptr<NavMeshJob> LoadOrBake(std::string path, NavGeometry geometry,
                                                  const NavBakeSettings& settings);
    ~NavMeshJob();
    NavMeshJob(const NavMeshJob&) = delete;
    NavMeshJob& operator=(const NavMeshJob&) = delete;

    // 0..1; 1 once done, whatever the outcome.
    float progress() const { return done() ? 1.0f : progress_.value(); }
    bool done() const { return done_.load(std::memory_order_acquire); }
    void Cancel() { progress_.Cancel(); }
    // Waits for the job if it is still running. Once only: later calls give
    // an empty result with an error.
    NavMeshResult Take();
    // Set once done when a load fell back to baking: why the file was not used.
    const std::string& note() const { return note_; }

  private:
    NavMeshJob() = default;

    NavBakeProgress progress_;
    std::atomic<bool> done_{false};
    bool taken_ = false;
    NavMeshResult result_;  // written by the thread before done_ is set
    std::string note_;      // likewise
    WorkerThread thread_;
};

}  // namespace ss
