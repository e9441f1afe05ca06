#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss {

// No hooks run here; they belong to OnBeforeDestroy, since a derived class is already gone by now.
// A behaviour that was never attached has no engine to leave.
Behaviour::~Behaviour() {
    if (!attached()) return;
    Engine& e = engine();
    e.RemoveFromLists(*this);
    for (RoutineId id : routines_) e.routines().Stop(id);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While detached only the flag is stored; Refresh reads it once the object becomes active.
    if (attached()) Refresh();
}

// The argument is ignored because Refresh reads the object's current state, which an earlier hook
// may have changed.
void Behaviour::OnHierarchyActiveChanged(bool) {
    Refresh();
}

void Behaviour::Refresh() {
    GameObject& go = gameObject();
    if (go.activeInHierarchy() && !awoken_) {
        // Set first, so that an Awake calling SetEnabled does not wake it twice. Waking needs only
        // an active object, not an enabled behaviour.
        awoken_ = true;
        Awake();
    }
    // Worked out after Awake, which may have changed either flag.
    const bool want = enabled_ && go.activeInHierarchy() && !go.destroying();
    // Tests the object alone, so disabling just the behaviour leaves its routines running.
    if (!go.activeInHierarchy()) StopAllCoroutines();
    if (want == live_) return;
    live_ = want;
    if (want) {
        OnEnable();
        // OnEnable may have switched us off again.
        if (live_) engine().OnBehaviourLive(*this, true);
    } else {
        engine().OnBehaviourLive(*this, false);
        OnDisable();
    }
}

void Behaviour::OnBeforeDestroy() {
    if (live_) {
        live_ = false;
        engine().OnBehaviourLive(*this, false);
        OnDisable();
    }
    // Routines end before OnDestroy, which is skipped for a behaviour that never woke.
    StopAllCoroutines();
    if (awoken_) OnDestroy();
}

// The base moments take the behaviour off their list on their first call, so
// a class that does not override them costs nothing per frame.
void Behaviour::Update() {
    wantsUpdate_ = false;
    engine().RemoveFromLists(*this);
    if (live_) engine().OnBehaviourLive(*this, true);
}
void Behaviour::FixedUpdate() {
    wantsFixedUpdate_ = false;
    engine().RemoveFromLists(*this);
    if (live_) engine().OnBehaviourLive(*this, true);
}
void Behaviour::OnAnimatorMove() {
    wantsAnimatorMove_ = false;
}
void Behaviour::LateUpdate() {
    wantsLateUpdate_ = false;
    engine().RemoveFromLists(*this);
    if (live_) engine().OnBehaviourLive(*this, true);
}

namespace {
// Finds an operation by name that takes no arguments, or logs an error and returns null when the
// type or the operation is unknown.
const OperationInfo* FindNoArgOperation(const Behaviour& b, std::string_view name) {
    const TypeInfo* type = TypeRegistry::Get().Of(b);
    const OperationInfo* op = type ? type->FindOperation(name, 0) : nullptr;
    if (!op)
        log::Error((type ? type->name : std::string("script")) + " has no operation '" +
                   std::string(name) + "' to call later");
    return op;
}
}  // namespace

void Behaviour::Invoke(std::string_view operation, float delay) {
    // The interval of -1 means no repeat; InvokeRepeating raises negative intervals to 0, so it
    // cannot pass this value by accident.
    if (const OperationInfo* op = FindNoArgOperation(*this, operation))
        engine().delayedCalls().Add(*this, *op, delay, -1.0);
}

void Behaviour::InvokeRepeating(std::string_view operation, float firstDelay, float interval) {
    if (const OperationInfo* op = FindNoArgOperation(*this, operation))
        engine().delayedCalls().Add(*this, *op, firstDelay, std::max(0.0f, interval));
}

void Behaviour::CancelInvoke() {
    // Only moves the counter on; the queue of delayed calls is not touched here.
    ++invokeEpoch_;
}

void Behaviour::CancelInvoke(std::string_view operation) {
    const TypeInfo* type = TypeRegistry::Get().Of(*this);
    if (const OperationInfo* op = type ? type->FindOperation(operation, 0) : nullptr)
        engine().delayedCalls().Cancel(*this, op);
}

// An unknown name simply gives false, with no error logged.
bool Behaviour::IsInvoking(std::string_view operation) const {
    const TypeInfo* type = TypeRegistry::Get().Of(*this);
    const OperationInfo* op = type ? type->FindOperation(operation, 0) : nullptr;
    return op && engine().delayedCalls().IsPending(*this, op);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    // An inactive object cannot run routines.
    if (!attached() || !gameObject().activeInHierarchy()) return {};
    RoutineScheduler& s = engine().routines();
    // Forget routines that have ended, now and then, so the list stays short
    // without a scan per start.
    if (routines_.size() >= pruneAt_) {
        std::erase_if(routines_, [&](RoutineId id) { return !s.IsRunning(id); });
        // If 5 of 8 routines are still running, the next pruning waits until the list holds 10.
        pruneAt_ = std::max<size_t>(8, routines_.size() * 2);
    }
    const RoutineId id = s.Start(std::move(routine), *this);
    // The routine has already run to its first wait and may have deactivated the object, so
    // activity is checked again before the id is kept.
    if (id && gameObject().activeInHierarchy()) routines_.push_back(id);
    return id;
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (!attached()) return;
    engine().routines().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    if (!attached() || routines_.empty()) return;
    std::vector<RoutineId> ids;
    // Emptied before stopping, so a nested call finds nothing left to stop.
    ids.swap(routines_);
    for (RoutineId id : ids) engine().routines().Stop(id);
}

Time& Behaviour::time() const {
    return engine().time();
}
Random& Behaviour::random() const {
    return engine().random();
}

}  // namespace ss
