/*
 * Runs operations and destructions at a later game time, using a heap of small keys that point
 * into a pool of entries. Add and AddDestroy fill a pool slot and push its key; Tick pops the due
 * keys, drops stale ones and makes the calls. A slot belongs to one key until Release, so
 * cancelling only marks the entry and leaves the slot taken until its key is popped.
 */
#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
// The standard heap functions keep the largest element in front, so comparing by "later" puts the
// earliest there. With equal due times the lower seq wins: calls added as 5 and 7 run in that
// order.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
constexpr auto kLater = [](const auto& a, const auto& b) { return Later(a, b); };
}  // namespace

DelayedCalls::DelayedCalls() {
    heap_.reserve(1024);
    entries_.reserve(1024);
    again_.reserve(64);
}

void DelayedCalls::PushKey(const Key& k) {
    heap_.push_back(k);
    std::push_heap(heap_.begin(), heap_.end(), kLater);
}

void DelayedCalls::Push(double due, const Entry& e) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        entries_[slot] = e;
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back(e);
    }
    PushKey({due, ++seq_, slot});
}

void DelayedCalls::Release(uint32_t slot) {
    entries_[slot].used = false;
    freeSlots_.push_back(slot);
}

void DelayedCalls::Add(Behaviour& target, const OperationInfo& op, double delay, double interval) {
    Push(now_ + std::max(0.0, delay),
         {interval, target.id(), &op, target.invokeEpoch(), false, true});
}

// The null op keeps Cancel and IsPending from matching this entry, so cancelling a behaviour's
// calls does not stop its destruction.
void DelayedCalls::AddDestroy(Object& target, double delay) {
    Push(now_ + std::max(0.0, delay), {-1.0, target.id(), nullptr, 0, false, true});
}

void DelayedCalls::Cancel(Behaviour& target, const OperationInfo* op) {
    for (Entry& e : entries_)
        if (e.used && e.target == target.id() && e.op && (!op || e.op == op)) e.cancelled = true;
}

bool DelayedCalls::IsPending(const Behaviour& target, const OperationInfo* op) const {
    for (const Entry& e : entries_)
        if (e.used && e.target == target.id() && !e.cancelled && e.op &&
            e.epoch == target.invokeEpoch() && (!op || e.op == op))
            return true;
    return false;
}

void DelayedCalls::Tick(double gameTime, uint64_t frame, Engine& engine) {
    SetClock(gameTime, frame);
    const uint64_t mark = frameMark_;
    while (!heap_.empty() && heap_.front().due <= now_) {
        std::pop_heap(heap_.begin(), heap_.end(), kLater);
        const Key k = heap_.back();
        heap_.pop_back();
        // Parked outside the heap, because a zero-delay call pushed back now would be popped again
        // and the loop would not end.
        if (k.seq > mark) {  // set up during this frame: a later one runs it
            again_.push_back(k);
            continue;
        }
        Entry& slotEntry = entries_[k.slot];
        // A copy, since the slot may be reused or entries_ may grow during the call below.
        const Entry e = slotEntry;
        Object* target = e.cancelled ? nullptr : ObjectRegistry::Find(e.target);
        if (!target) {  // cancelled, or destroyed: its calls end with it
            Release(k.slot);
            continue;
        }
        if (!e.op) {
            Release(k.slot);
            engine.Destroy(*target);
            continue;
        }
        auto& b = static_cast<Behaviour&>(*target);
        if (e.epoch != b.invokeEpoch()) {
            Release(k.slot);
            continue;
        }
        if (e.interval >= 0) {
            // Re-armed before the call (same slot) so the call may cancel its
            // own repeat.
            again_.push_back({k.due + std::max(e.interval, 1e-4), ++seq_, k.slot});
        } else {
            Release(k.slot);
        }
        e.op->invoke0(b, e.op->fnStorage);
    }
    for (const Key& k : again_) PushKey(k);
    again_.clear();
}

}  // namespace ss
