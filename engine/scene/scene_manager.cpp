#include "engine/scene/scene_manager.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/async_load_job.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
// Reading and checking the file is shown as the first part of the progress.
constexpr float kReadShare = 0.3f;
// Building stops short of 1: that is reached when the scene becomes active.
constexpr float kBuiltShare = 0.9f;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Defined here because the header only forward-declares AsyncLoadJob, and destroying the
// unique_ptrs in jobs_ needs the complete type.
SceneManager::~SceneManager() = default;

std::filesystem::path SceneManager::DefaultBakedRoot() {
#ifdef STEELSTRIDE_BAKED_DIR
    return STEELSTRIDE_BAKED_DIR;
#else
    return {};
#endif
}

Scene& SceneManager::activeScene() const {
    return engine_.activeScene();
}

bool SceneManager::SetContentRoot(std::filesystem::path root) {
    files_ = ContentFiles(std::move(root));
    ContentErrors errors;
    if (buildList_.Load(files_, errors)) return true;
    log::Error(errors.Summary("cannot read the build list"));
    return false;
}

// The whole text must be a number: "3" gives 3, while "3a" stops early and "-1" is negative, so
// both give nothing and count as names. Digits too large for an int also end up as a name.
std::optional<int> SceneManager::AsBuildPosition(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Logs first, because the string is moved into lastError_ afterwards.
void SceneManager::Fail(std::string error) {
    log::Error(error);
    lastError_ = std::move(error);
}

// A null result means lastError_ already holds the reason; StartAsync relies on that when it fails
// the handle.
const BuildEntry* SceneManager::Entry(std::string_view name) {
    if (const BuildEntry* e = buildList_.Find(name)) return e;
    Fail("cannot load scene '" + std::string(name) + "': it is not in the build list (" +
         buildList_.Names() + ")");
    return nullptr;
}

const BuildEntry* SceneManager::Entry(int buildIndex) {
    if (const BuildEntry* e = buildList_.At(buildIndex)) return e;
    Fail("cannot load build position " + std::to_string(buildIndex) + ": the build list has " +
         std::to_string(buildList_.size()) + " scenes (" + buildList_.Names() + ")");
    return nullptr;
}

// Clears lastError_ only once the scene exists, so an error from an earlier load does not outlast
// a success.
std::unique_ptr<Scene> SceneManager::Build(const BuildEntry& entry) {
    ContentErrors errors;
    std::unique_ptr<Scene> scene = LoadSceneContent(engine_, files_, entry, errors);
    if (!scene) {
        Fail(errors.Summary("cannot load scene '" + entry.name + "'"));
        return nullptr;
    }
    lastError_.clear();
    return scene;
}

bool SceneManager::LoadScene(std::string_view name) {
    const BuildEntry* e = Entry(name);
    std::unique_ptr<Scene> scene = e ? Build(*e) : nullptr;
    if (!scene) return false;
    engine_.RequestSceneSwitch(std::move(scene));
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const BuildEntry* e = Entry(buildIndex);
    std::unique_ptr<Scene> scene = e ? Build(*e) : nullptr;
    if (!scene) return false;
    engine_.RequestSceneSwitch(std::move(scene));
    return true;
}

// Unlike LoadScene, this does not wait for the frame's end: the scene is active and its pending
// starts have run when it returns.
bool SceneManager::LoadSceneNow(std::string_view name) {
    const BuildEntry* e = Entry(name);
    std::unique_ptr<Scene> scene = e ? Build(*e) : nullptr;
    if (!scene) return false;
    engine_.ActivateScene(std::move(scene));
    engine_.RunPendingStarts();
    return true;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const BuildEntry* e = Entry(buildIndex);
    std::unique_ptr<Scene> scene = e ? Build(*e) : nullptr;
    if (!scene) return false;
    engine_.ActivateScene(std::move(scene));
    engine_.RunPendingStarts();
    return true;
}

// Takes a null entry as a failed lookup and returns a handle that has already failed, so callers
// need no null check. `label` names the handle only in that case.
std::shared_ptr<AsyncLoad> SceneManager::StartAsync(const BuildEntry* entry, std::string label) {
    auto handle = std::make_shared<AsyncLoad>(entry ? entry->name : std::move(label));
    if (!entry) {
        handle->Fail(lastError_);
        return handle;
    }
    // The job and the caller share the handle, so progress reaches the caller and the result stays
    // readable after the job is popped.
    jobs_.push_back(std::make_unique<AsyncLoadJob>(files_, *entry, handle));
    return handle;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    return StartAsync(Entry(name), std::string(name));
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    return StartAsync(Entry(buildIndex), std::to_string(buildIndex));
}

void SceneManager::FailJob(AsyncLoadJob& job, std::string error) {
    Fail(std::move(error));
    // Reads lastError_ because `error` has just been moved from.
    job.handle().Fail(lastError_);
}

void SceneManager::FrameEnd() {
    // Loads finish in the order they were started; one builds at a time.
    while (!jobs_.empty()) {
        // This reference dies with pop_front, so each branch finishes with the job before popping
        // it.
        AsyncLoadJob& job = *jobs_.front();
        if (!job.builder) {
            // With repeatable loads the check is skipped and TakePlan is called at once, so the
            // frame in which building starts does not depend on the worker's speed. Otherwise the
            // job reports 0.15 and is looked at again next frame.
            if (!job.compiled() && repeatableItems_ == 0) {
                job.handle().Report(kReadShare * 0.5f);
                return;
            }
            std::unique_ptr<ScenePlan> plan = job.TakePlan();
            if (!plan) {
                FailJob(job, job.compileErrors().Summary("cannot load scene '" +
                                                         job.handle().sceneName() + "'"));
                jobs_.pop_front();
                // A failed load uses up no frame: the loop goes straight on to the next job.
                continue;
            }
            job.handle().Report(kReadShare);
            job.builder = std::make_unique<ContentBuilder>(engine_, std::move(plan));
        }
        if (!job.builder->finished()) {
            const bool built =
                repeatableItems_ > 0
                    ? job.builder->Step(std::chrono::nanoseconds::zero(), repeatableItems_)
                    : job.builder->Step(budget_);
            // Maps the builder's 0 to 1 onto 0.3 to 0.9; half built shows as 0.3 + 0.6 * 0.5 =
            // 0.6.
            job.handle().Report(kReadShare + (kBuiltShare - kReadShare) * job.builder->progress());
            // Waking the new scene is a frame's work of its own: it comes at
            // the next frame's end, not on top of this frame's building.
            if (!built || job.builder->errors().empty()) return;
        }
        // Reached in the same frame when the last step ended with errors, or a frame later when
        // the build had finished without any.
        if (!job.builder->errors().empty()) {
            FailJob(job, job.builder->errors().Summary("cannot load scene '" +
                                                       job.handle().sceneName() + "'"));
            jobs_.pop_front();
            continue;
        }
        // A switch already asked for this frame goes first; this one waits.
        if (engine_.sceneSwitchPending()) return;
        // The finished job stayed at the front while another switch was pending, so the queue
        // order also holds for the switches.
        engine_.RequestSceneSwitch(job.builder->TakeScene());
        lastError_.clear();
        job.handle().Finish();
        jobs_.pop_front();
        // The next load builds from the next frame on.
        return;
    }
}

}  // namespace ss
