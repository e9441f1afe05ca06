#include "engine/scene/async_load_job.h"

#include "engine/scene/content_loader.h"

namespace ss {

AsyncLoadJob::AsyncLoadJob(ContentFiles files, BuildEntry entry, std::shared_ptr<AsyncLoad> handle)
    : files_(std::move(files)), entry_(std::move(entry)), handle_(std::move(handle)) {
    worker_ = WorkerThread([this] {
        plan_ = CompileSceneContent(files_, entry_, errors_);
        compiled_.store(true, std::memory_order_release);
    });
}

AsyncLoadJob::~AsyncLoadJob() {
    worker_.Join();
}

std::unique_ptr<ScenePlan> AsyncLoadJob::TakePlan() {
    worker_.Join();
    return std::move(plan_);
}

}  // namespace ss
