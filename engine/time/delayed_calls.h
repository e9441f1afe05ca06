#pragma once
// Delayed calls of operations by name ("SpawnEnemy" after 3 s, a repeating
// call every second) and delayed destruction. The operation is resolved when
// the call is made, so a due call costs a heap pop and one indirect call.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace ss {

class Behaviour;
class Engine;
struct OperationInfo;

class DelayedCalls {
  public:
    DelayedCalls();

    void Add(Behaviour& target, const OperationInfo& op, double delay, double interval);
    void AddDestroy(Object& target, double delay);
    // Cancelling is lazy: the behaviour's epoch moves on and stale entries
    // are dropped when they come up.
    void Cancel(Behaviour& target, const OperationInfo* op);
    bool IsPending(const Behaviour& target, const OperationInfo* op) const;

    void SetClock(double gameTime, uint64_t frame) {
        now_ = gameTime;
        if (frame != frame_) frameMark_ = seq_;
        frame_ = frame;
    }
    // Runs everything due by `gameTime` that was set up on an earlier frame.
    void Tick(double gameTime, uint64_t frame, Engine& engine);
    size_t PendingCount() const { return heap_.size(); }

  private:
    // The heap orders small keys; the calls themselves sit in a pool, so a
    // due call costs a 24-byte sift, not a move of the whole record.
    struct Key {
        double due;
        uint64_t seq;  // tie-break, and "set up before this frame" test
        uint32_t slot;
    };
    struct Entry {
        double interval;  // < 0: once
        ObjectId target;
        const OperationInfo* op;  // null: destroy the target
        uint32_t epoch;
        bool cancelled;
        bool used;
    };
    void Push(double due, const Entry& e);
    void PushKey(const Key& k);
    void Release(uint32_t slot);

    std::vector<Key> heap_;
    std::vector<Key> again_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    uint64_t seq_ = 0;
    uint64_t frameMark_ = 0;
    uint64_t frame_ = 0;
    double now_ = 0.0;
};

}  // namespace ss
