#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
constexpr auto kLater = [](const auto& a, const auto& b) { return Later(a, b); };
}  // namespace

DelayedCalls::DelayedCalls() {
    heap_.reserve(1024);
    again_.reserve(64);
}

void DelayedCalls::Push(const Entry& e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), kLater);
}

void DelayedCalls::Add(Behaviour& target, const OperationInfo& op, double delay, double interval) {
    Push({now_ + std::max(0.0, delay), ++seq_, frame_, interval, target.id(), &op,
          target.invokeEpoch(), false});
}

void DelayedCalls::AddDestroy(Object& target, double delay) {
    Push({now_ + std::max(0.0, delay), ++seq_, frame_, -1.0, target.id(), nullptr, 0, false});
}

void DelayedCalls::Cancel(Behaviour& target, const OperationInfo* op) {
    for (auto* list : {&heap_, &again_})
        for (Entry& e : *list)
            if (e.target == target.id() && e.op && (!op || e.op == op)) e.cancelled = true;
}

bool DelayedCalls::IsPending(const Behaviour& target, const OperationInfo* op) const {
    for (const Entry& e : heap_)
        if (e.target == target.id() && !e.cancelled && e.op && e.epoch == target.invokeEpoch() &&
            (!op || e.op == op))
            return true;
    return false;
}

void DelayedCalls::Tick(double gameTime, uint64_t frame, Engine& engine) {
    SetClock(gameTime, frame);
    while (!heap_.empty() && heap_.front().due <= now_) {
        std::pop_heap(heap_.begin(), heap_.end(), kLater);
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.frame >= frame_) {  // set up during this frame: a later one runs it
            again_.push_back(e);
            continue;
        }
        if (e.cancelled) continue;
        Object* target = ObjectRegistry::Find(e.target);
        if (!target) continue;  // destroyed: its calls end with it
        if (!e.op) {
            engine.Destroy(*target);
            continue;
        }
        auto& b = static_cast<Behaviour&>(*target);
        if (e.epoch != b.invokeEpoch()) continue;
        if (e.interval >= 0) {
            // Re-arm before the call so the call may cancel its own repeat.
            Entry next = e;
            next.due = e.due + std::max(e.interval, 1e-4);
            next.seq = ++seq_;
            next.frame = frame_;
            again_.push_back(next);
        }
        e.op->invoke0(b, e.op->fnStorage);
    }
    for (const Entry& e : again_) Push(e);
    again_.clear();
}

}  // namespace ss
