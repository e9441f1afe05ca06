#pragma once
// One background load inside the scene manager: a worker thread reads and
// checks the file (no object is touched there), then the main thread builds
// the objects over as many frames as its time budget needs.
#include <atomic>
#include <memory>

#include "engine/core/worker_thread.h"
#include "engine/scene/async_load.h"
#include "engine/scene/content_build_list.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/content_error.h"
#include "engine/scene/content_files.h"
#include "engine/scene/content_plan.h"

namespace ss {

class AsyncLoadJob {
  public:
    AsyncLoadJob(ContentFiles files, BuildEntry entry, std::shared_ptr<AsyncLoad> handle);
    // Waits for the worker: a load can't be cut short in the middle of a read.
    ~AsyncLoadJob();
    AsyncLoadJob(const AsyncLoadJob&) = delete;
    AsyncLoadJob& operator=(const AsyncLoadJob&) = delete;

    AsyncLoad& handle() { return *handle_; }
    // True once the worker is finished; then the plan or the errors are ready.
    bool compiled() const { return compiled_.load(std::memory_order_acquire); }
    // Main thread, after compiled(): the plan (null if it had errors).
    std::unique_ptr<ScenePlan> TakePlan();
    const ContentErrors& compileErrors() const { return errors_; }

    std::unique_ptr<ContentBuilder> builder;

  private:
    ContentFiles files_;
    BuildEntry entry_;
    std::shared_ptr<AsyncLoad> handle_;
    // Written by the worker before `compiled_` is released.
    std::unique_ptr<ScenePlan> plan_;
    ContentErrors errors_;
    std::atomic<bool> compiled_{false};
    WorkerThread worker_;
};

}  // namespace ss
