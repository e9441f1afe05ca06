#pragma once
// Resumes routines whose waits are over. Every wait is keyed by a slot id
// with a generation, so a routine stopped while waiting is skipped (and its
// frame already freed), never resumed.
#include <vector>

#include "engine/time/routine.h"

namespace ss {

class Behaviour;

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, runs it until its first wait; returns its id (empty
    // if it ended without waiting).
    RoutineId Start(Routine routine, Behaviour& owner);
    // Ends a routine and the child it is waiting on.
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    // Resumes what fell due: timed waits up to `gameTime`, next-frame waits,
    // polled waits whose condition holds. Waits set up during this call are
    // resumed on a later call.
    void Tick(double gameTime, uint64_t frame);
    // The real (unscaled) clock that real-time waits count from and fall due
    // by; set before each Tick.
    void SetRealClock(double realTime) { realNow_ = realTime; }
    // The clock that new timed waits count from, and the frame they are set
    // up in (a wait set up in a frame is resumed on a later one).
    void SetClock(double gameTime, uint64_t frame);

    size_t LiveCount() const { return live_; }
    double now() const { return now_; }

    // Used by the awaitables.
    void WaitTime(RoutineId id, double seconds);
    void WaitRealTime(RoutineId id, double seconds);
    void WaitFrame(RoutineId id);
    void WaitPolled(RoutineId id, bool (*check)(void*), void* self);
    bool StartChild(Routine::Handle child, RoutineId parent);
    void Finished(RoutineId id);

  private:
    struct Slot {
        Routine::Handle handle;
        uint32_t generation = 1;
        ObjectId owner;
        RoutineId parent;
        RoutineId child;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    struct Timed {
        double due;
        uint64_t seq;  // tie-break, and "set up before this frame" test
        RoutineId id;
    };
    struct Polled {
        RoutineId id;
        bool (*check)(void*);
        void* self;
    };
    struct Frame {
        RoutineId id;
        uint64_t frame;
    };

    Slot* Lookup(RoutineId id);
    const Slot* Lookup(RoutineId id) const;
    RoutineId Allocate(Routine::Handle h, ObjectId owner, RoutineId parent);
    void Resume(RoutineId id);
    void Free(RoutineId id);
    void DrainResumeNow();
    void ResumeDue(std::vector<Timed>& heap, double now, double tolerance);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Timed> timed_;      // min-heap on (due, seq), game time
    std::vector<Timed> realTimed_;  // the same on the real clock
    std::vector<Frame> frameWaits_;
    std::vector<Frame> frameScratch_;
    std::vector<Polled> polled_;
    std::vector<Polled> polledScratch_;
    std::vector<RoutineId> resumeNow_;
    uint64_t seq_ = 0;
    uint64_t frame_ = 0;
    uint64_t frameMark_ = 0;
    std::vector<Timed> timedAgain_;
    double now_ = 0.0;
    double realNow_ = 0.0;
    size_t live_ = 0;
};

}  // namespace ss
