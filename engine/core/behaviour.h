#pragma once
// A component with an enabled flag and the engine moments. Scripts derive from
// it and override the moments they need; the frame calls them in the order
// documented in engine/scene/engine.cpp.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace ss {

struct Collision;
class Collider;
class Random;
struct Time;

class Behaviour : public Component {
  public:
    Behaviour() = default;
    // A copy keeps the enabled flag only: it has not woken, started or
    // scheduled anything yet.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // Engine moments, in frame order. Update, FixedUpdate and LateUpdate cost
    // nothing for a class that does not override them: the base versions take
    // the behaviour off their list the first time they run.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnParticleCollision(GameObject&) {}
    virtual void Update();
    // The frame's root movement of the object's animator (Animator::
    // deltaPosition). A class that overrides it takes the movement; without
    // one the animator moves the object itself.
    virtual void OnAnimatorMove();
    bool wantsAnimatorMove() const { return wantsAnimatorMove_; }
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Delayed calls of this script's own operations by name. The name is
    // resolved now; an unknown name is logged as an error and nothing is
    // scheduled.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float firstDelay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Timed routines owned by this behaviour: they run until their first wait
    // at once, and end when the object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    Time& time() const;
    Random& random() const;

    // Engine side.
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;
    uint32_t invokeEpoch() const { return invokeEpoch_; }

  private:
    friend class Engine;
    friend class BehaviourList;
    friend class RoutineScheduler;
    void Refresh();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool wantsAnimatorMove_ = true;
    int32_t listSlot_[3] = {-1, -1, -1};
    uint32_t invokeEpoch_ = 0;
    std::vector<RoutineId> routines_;
    size_t pruneAt_ = 8;
};

}  // namespace ss
