#pragma once
// The frame runner: clocks, the loaded scenes, the per-frame lists of
// behaviours, delayed calls, routines and deferred destruction. One Engine per
// game (tests make their own).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/input/input_state.h"
#include "engine/scene/behaviour_list.h"
#include "engine/scene/scene.h"
#include "engine/time/delayed_calls.h"
#include "engine/time/routine_scheduler.h"
#include "engine/time/time.h"

namespace ss {

class SceneManager;
class SettingsStore;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    // The settings store is owned by the application (or a test).
    SettingsStore& store() const;
    void SetStore(SettingsStore* store) { store_ = store; }

    // Scene loading by name or build position (engine/scene/scene_manager.h).
    SceneManager& scenes();

    // The scene being played, and the one that holds objects kept alive
    // across loads.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // A new, empty, dormant scene (not yet active).
    std::unique_ptr<Scene> NewScene(std::string name, int buildIndex = -1);
    // Replaces the active scene now: the old scene's objects run their disable
    // and destroy hooks and end; the new scene's objects wake. Call between
    // frames (the frame's own switch step does).
    void ActivateScene(std::unique_ptr<Scene> scene);
    // Replaces the active scene at the end of the current frame.
    void RequestSceneSwitch(std::unique_ptr<Scene> scene);
    bool sceneSwitchPending() const { return pendingScene_ != nullptr; }
    // Called at the frame's switch step before any pending scene becomes
    // active (the scene manager finishes background loads here).
    std::function<void(Engine&)> onFrameEnd;

    // One frame of `realDelta` seconds (see engine.cpp for the order).
    void Frame(double realDelta);
    // Runs the scene-start step now for everything waiting for it (the
    // scenario runner's `load` uses this so a scene is started on return).
    void RunPendingStarts();

    // Destruction is deferred to the end of the frame (or the delay).
    void Destroy(Object& target, float delay = 0.0f);
    void DestroyImmediate(Object& target);
    void KeepAcrossLoads(GameObject& object);

    // A deep copy of a template (or any object) in the active scene. Copies
    // of references that pointed inside the original point inside the copy.
    GameObject& Instantiate(const GameObject& original);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    // Loaded, active objects carrying T, in scene order (kept-alive objects
    // after the active scene's).
    template <class T>
    T* FindObjectOfType() {
        T* found = nullptr;
        ForEachLoadedObject([&](GameObject& g) {
            if (!found && g.activeInHierarchy()) found = g.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        ForEachLoadedObject([&](GameObject& g) {
            if (g.activeInHierarchy()) g.GetComponents(out);
        });
        return out;
    }
    template <class F>
    void ForEachLoadedObject(F&& f) {
        active_->ForEachObject(f);
        persistent_->ForEachObject(f);
    }

    // Used by Behaviour.
    void OnBehaviourLive(Behaviour& b, bool live);
    void RemoveFromLists(Behaviour& b);
    BehaviourList& updateList() { return update_; }

  private:
    void RunStarts();
    void RunFixedSteps();
    void FlushDestroyed();
    void DestroyNow(GameObject& g);
    void RunDestroyHooks(GameObject& g);
    void ForEachService(const std::function<void(SceneService&)>& f);

    Time time_;
    Random random_{1};
    InputState input_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    SettingsStore* store_ = nullptr;
    std::unique_ptr<SceneManager> scenes_;  // made on first use
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> pendingScene_;
    BehaviourList update_, fixedUpdate_, lateUpdate_;
    std::vector<Ref<Behaviour>> startQueue_, startScratch_;
    std::vector<ObjectId> destroyQueue_, destroyScratch_;
    double fixedAccumulator_ = 0.0;
};

}  // namespace ss
