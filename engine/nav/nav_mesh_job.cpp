#include "engine/nav/nav_mesh_job.h"

#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_file.h"

namespace ss {

std::unique_ptr<NavMeshJob> NavMeshJob::Bake(NavGeometry geometry,
                                             const NavBakeSettings& settings) {
    std::unique_ptr<NavMeshJob> job(new NavMeshJob());
    NavMeshJob* self = job.get();
    self->thread_ = WorkerThread([self, geometry = std::move(geometry), settings] {
        self->result_ = NavMeshBuilder(settings).Bake(geometry, &self->progress_);
        self->done_.store(true, std::memory_order_release);
    });
    return job;
}

std::unique_ptr<NavMeshJob> NavMeshJob::Load(std::string path) {
    std::unique_ptr<NavMeshJob> job(new NavMeshJob());
    NavMeshJob* self = job.get();
    self->thread_ = WorkerThread([self, path = std::move(path)] {
        self->result_ = NavMeshFile::Load(path);
        self->done_.store(true, std::memory_order_release);
    });
    return job;
}

std::unique_ptr<NavMeshJob> NavMeshJob::LoadOrBake(std::string path, NavGeometry geometry,
                                                   const NavBakeSettings& settings) {
    std::unique_ptr<NavMeshJob> job(new NavMeshJob());
    NavMeshJob* self = job.get();
    self->thread_ =
        WorkerThread([self, path = std::move(path), geometry = std::move(geometry), settings] {
            NavMeshResult loaded = NavMeshFile::Load(path);
            if (loaded.ok()) {
                self->result_ = std::move(loaded);
            } else {
                self->note_ = loaded.error + "; baking instead";
                self->result_ = NavMeshBuilder(settings).Bake(geometry, &self->progress_);
            }
            self->done_.store(true, std::memory_order_release);
        });
    return job;
}

NavMeshJob::~NavMeshJob() {
    Cancel();
    thread_.Join();
}

NavMeshResult NavMeshJob::Take() {
    thread_.Join();
    if (taken_) {
        NavMeshResult none;
        none.error = "nav mesh job: result already taken";
        return none;
    }
    taken_ = true;
    return std::move(result_);
}

}  // namespace ss
