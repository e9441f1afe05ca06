#include "engine/scene/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/register_engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"

namespace ss {

Engine::Engine() {
    RegisterEngineTypes();
    persistent_ = std::make_unique<Scene>(*this, "KeptAcrossLoads");
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>(*this, "Untitled");
    active_->live_ = true;
}

Engine::~Engine() {
    // Scenes go while the lists and schedulers they unregister from still
    // exist. Loads in progress go first: their scenes are scenes too.
    scenes_.reset();
    pendingScene_.reset();
    active_.reset();
    persistent_.reset();
}

SettingsStore& Engine::store() const {
    if (!store_) {
        // A test or tool that never set a store still gets a working one.
        static thread_local SettingsStore memory{std::filesystem::path()};
        return memory;
    }
    return *store_;
}

SceneManager& Engine::scenes() {
    if (!scenes_) scenes_ = std::make_unique<SceneManager>(*this);
    return *scenes_;
}

std::unique_ptr<Scene> Engine::NewScene(std::string name, int buildIndex) {
    return std::make_unique<Scene>(*this, std::move(name), buildIndex);
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (active_) {
        // The old scene's objects run their disable and destroy hooks first.
        std::vector<Transform*> roots = active_->roots();
        for (Transform* r : roots) DestroyNow(r->gameObject());
        active_.reset();
    }
    active_ = std::move(scene);
    active_->live_ = true;
    std::vector<Transform*> roots = active_->roots();
    for (Transform* r : roots)
        if (Object* alive = ObjectRegistry::Find(r->id()))
            static_cast<Transform*>(alive)->gameObject().RefreshActiveFromParent();
}

void Engine::RequestSceneSwitch(std::unique_ptr<Scene> scene) {
    pendingScene_ = std::move(scene);
}

// The whole frame, in the order every system relies on.
void Engine::Frame(double realDelta) {
    // 1. Input was fed by the window or the scenario runner before the frame.
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.deltaTime =
        std::min(static_cast<float>(realDelta), time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDelta;
    ++time_.frameCount;
    routines_.SetClock(time_.time, time_.frameCount);
    routines_.SetRealClock(time_.unscaledTime);
    delayedCalls_.SetClock(time_.time, time_.frameCount);

    // 2. Fixed steps of scaled time: FixedUpdate, physics step, its events.
    RunFixedSteps();

    // 3. Start for behaviours not started yet, then Update.
    RunStarts();
    update_.ForEach([](Behaviour& b) { b.Update(); });
    ForEachService([&](SceneService& s) { s.Update(time_.deltaTime); });

    // 4. Delayed calls and timed routines that are due.
    delayedCalls_.Tick(time_.time, time_.frameCount, *this);
    routines_.Tick(time_.time, time_.frameCount);

    // 5. Animation: parameters to states, clip events, motion.
    ForEachService([&](SceneService& s) { s.Animate(time_.deltaTime); });

    // 6. LateUpdate (cameras), deferred destruction, a pending scene switch.
    lateUpdate_.ForEach([](Behaviour& b) { b.LateUpdate(); });
    ForEachService([&](SceneService& s) { s.LateUpdate(time_.deltaTime); });
    FlushDestroyed();
    if (scenes_) scenes_->FrameEnd();
    if (onFrameEnd) onFrameEnd(*this);
    if (pendingScene_) {
        ActivateScene(std::move(pendingScene_));
        FlushDestroyed();
    }
    input_.EndFrame();
    // 7. Rendering is the window's, after this returns.
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // Tolerance keeps a 0.02 s frame at 50 Hz from skipping a step to rounding.
    while (step > 0 && fixedAccumulator_ >= step - 1e-6) {
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        time_.deltaTime = step;
        time_.fixedTime += step;
        fixedUpdate_.ForEach([](Behaviour& b) { b.FixedUpdate(); });
        ForEachService([&](SceneService& s) { s.FixedStep(step); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
}

void Engine::RunPendingStarts() {
    RunStarts();
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        startScratch_.swap(startQueue_);
        for (const Ref<Behaviour>& ref : startScratch_) {
            Behaviour* b = ref.get();
            if (!b) continue;
            b->startQueued_ = false;
            if (!b->live_ || b->started_) continue;
            b->started_ = true;
            b->Start();
            if (b->live_) OnBehaviourLive(*b, true);
        }
        startScratch_.clear();
        // Objects spawned by a Start wait for the next frame.
        break;
    }
}

void Engine::OnBehaviourLive(Behaviour& b, bool live) {
    if (!live) {
        RemoveFromLists(b);
        return;
    }
    if (!b.started_) {
        if (!b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.push_back(&b);
        }
        return;
    }
    if (b.wantsFixedUpdate_) fixedUpdate_.Add(b, b.listSlot_[0]);
    if (b.wantsUpdate_) update_.Add(b, b.listSlot_[1]);
    if (b.wantsLateUpdate_) lateUpdate_.Add(b, b.listSlot_[2]);
}

void Engine::RemoveFromLists(Behaviour& b) {
    fixedUpdate_.Remove(b.listSlot_[0]);
    update_.Remove(b.listSlot_[1]);
    lateUpdate_.Remove(b.listSlot_[2]);
}

void Engine::ForEachService(const std::function<void(SceneService&)>& f) {
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->services_.size(); ++i) f(*s->services_[i].second);
}

void Engine::Destroy(Object& target, float delay) {
    if (delay > 0) {
        delayedCalls_.AddDestroy(target, delay);
        return;
    }
    destroyQueue_.push_back(target.id());
}

void Engine::DestroyImmediate(Object& target) {
    if (auto* g = dynamic_cast<GameObject*>(&target)) {
        DestroyNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(c)) {
            log::Error("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        c->OnBeforeDestroy();
        if (ObjectRegistry::Find(c->id())) c->gameObject().RemoveComponent(*c);
    }
}

void Engine::FlushDestroyed() {
    // Destroy hooks may destroy more; those go in the same flush.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        destroyScratch_.swap(destroyQueue_);
        for (ObjectId id : destroyScratch_)
            if (Object* o = ObjectRegistry::Find(id)) DestroyImmediate(*o);
        destroyScratch_.clear();
    }
}

void Engine::RunDestroyHooks(GameObject& g) {
    g.destroying_ = true;
    for (size_t i = 0; i < g.components_.size(); ++i) g.components_[i]->OnBeforeDestroy();
    g.activeInHierarchy_ = false;
    for (size_t i = 0; i < g.transform_->children_.size(); ++i)
        RunDestroyHooks(g.transform_->children_[i]->gameObject());
}

void Engine::DestroyNow(GameObject& g) {
    if (g.destroying_) return;
    const ObjectId id = g.id();
    RunDestroyHooks(g);
    if (!ObjectRegistry::Find(id)) return;
    Scene* scene = g.scene_;
    Transform& t = *g.transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.parent_ = nullptr;
    } else {
        scene->RemoveRoot(&t);
    }
    // Children first, so no object outlives its parent's transform.
    std::vector<GameObject*> order;
    scene->Visit(t, [&](GameObject& o) { order.push_back(&o); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
        std::unique_ptr<GameObject> owned = o->scene_->Release(*o);
        owned.reset();
    }
}

void Engine::KeepAcrossLoads(GameObject& object) {
    Transform& root = object.transform().root();
    Scene* from = root.gameObject().scene_;
    if (from == persistent_.get()) return;
    from->RemoveRoot(&root);
    std::vector<GameObject*> subtree;
    from->Visit(root, [&](GameObject& o) { subtree.push_back(&o); });
    for (GameObject* o : subtree) persistent_->Adopt(from->Release(*o));
    persistent_->AddRoot(&root);
}

}  // namespace ss
