#include "engine/time/routine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"

namespace ss {

namespace {
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

namespace {
// Frames are rounded up to 64-byte classes up to 2 KiB; larger ones (rare:
// a routine with big locals) use the heap directly.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
// One pool per thread, so the lists need no lock.
FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}
}  // namespace

// A 200-byte frame gives c = 263 / 64 = 4, so it uses free[3] and a 256-byte block. The full class
// size is allocated because the block may later serve a larger frame of the same class.
void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = (size + kClass - 1) / kClass;
    if (c == 0 || c > kClasses) return ::operator new(size);
    auto& list = Pool().free[c - 1];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(c* kClass);
}

// Must work out the same class as operator new, or a block would land in a list whose frames do
// not fit it.
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = (size + kClass - 1) / kClass;
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    Pool().free[c - 1].push_back(p);
}

// The frame stays suspended here and is not destroyed yet; Resume frees it after h.resume() has
// returned.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (h.promise().scheduler) h.promise().scheduler->Finished(h.promise().id);
}

// Once this returns, the coroutine goes on to its final suspend, so a waiting parent continues as
// after a normal end.
void Routine::promise_type::unhandled_exception() {
    // A script's exception must not take the frame loop down with it.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        log::Error("routine ended by an exception");
    }
}

// Returning false lets the parent go straight on; true leaves it suspended until the child ends.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    if (!s) {
        child.destroy();
        return false;
    }
    return s->StartChild(child, parent.promise().id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitTime(h.promise().id, seconds);
}

void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitRealTime(h.promise().id, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitFrame(h.promise().id);
}

void SchedulePolled(Routine::Handle h, bool (*check)(void*), void* self) {
    h.promise().scheduler->WaitPolled(h.promise().id, check, self);
}

RoutineScheduler::RoutineScheduler() {
    slots_.emplace_back();  // slot 0 is never issued
    timed_.reserve(1024);
    realTimed_.reserve(64);
    frameWaits_.reserve(256);
    frameScratch_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
}

RoutineScheduler::Slot* RoutineScheduler::Lookup(RoutineId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.generation == id.generation && s.handle ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Lookup(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Lookup(id);
}

// May grow slots_, so a Slot pointer taken before this call must not be used after it.
RoutineId RoutineScheduler::Allocate(Routine::Handle h, ObjectId owner, RoutineId parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = owner;
    s.parent = parent;
    s.child = {};
    s.running = s.stopRequested = s.finished = false;
    ++live_;
    RoutineId id{index, s.generation};
    h.promise().scheduler = this;
    h.promise().id = id;
    return id;
}

// The slot is emptied and its generation raised before the frame is destroyed, so destructors
// running in h.destroy() already find the id dead. The child is read first because the slot can be
// reused from then on.
void RoutineScheduler::Free(RoutineId id) {
    Slot* s = Lookup(id);
    if (!s) return;
    const RoutineId child = s->child;
    Routine::Handle h = s->handle;
    s->handle = {};
    if (++s->generation == 0) s->generation = 1;
    free_.push_back(id.index);
    --live_;
    h.destroy();
    if (child) Stop(child);
}

void RoutineScheduler::Resume(RoutineId id) {
    Slot* s = Lookup(id);
    // Resuming a coroutine that stands at its final suspend is undefined, hence the finished test.
    if (!s || s->finished) return;
    // While this is set, Stop only leaves a request, so the slot still belongs to this routine
    // when resume returns.
    s->running = true;
    Routine::Handle h = s->handle;
    h.resume();
    s = &slots_[id.index];  // the table may have grown meanwhile
    s->running = false;
    if (s->finished || s->stopRequested) Free(id);
}

RoutineId RoutineScheduler::Start(Routine routine, Behaviour& owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const RoutineId id = Allocate(h, owner.id(), {});
    Resume(id);
    return Lookup(id) ? id : RoutineId{};
}

// Called while the parent is suspending but still marked running. If the child ends at once,
// Finished does not queue the parent; the lookup of cid then fails and false lets the parent
// continue. If the child waits, true keeps the parent suspended and Finished queues it later.
bool RoutineScheduler::StartChild(Routine::Handle child, RoutineId parent) {
    Slot* p = Lookup(parent);
    if (!p) {
        child.destroy();
        return false;
    }
    const ObjectId owner = p->owner;
    const RoutineId cid = Allocate(child, owner, parent);
    // Indexed afresh, since Allocate may have moved the table and left p dangling.
    slots_[parent.index].child = cid;
    Resume(cid);
    Slot* pp = Lookup(parent);
    if (!pp) return true;
    if (pp->stopRequested) return true;  // freed when the parent's resume returns
    if (!Lookup(cid)) {
        pp->child = {};
        return false;  // the child ended without waiting: go straight on
    }
    return true;
}

void RoutineScheduler::Finished(RoutineId id) {
    Slot* s = Lookup(id);
    if (!s) return;
    s->finished = true;
    if (Slot* p = Lookup(s->parent)) {
        p->child = {};
        // A parent that is running is inside StartChild and goes on by itself.
        if (!p->running) resumeNow_.push_back(s->parent);
    }
}

// A running routine cannot have its frame destroyed under it, so it is flagged and freed by
// Resume. Its child is stopped right away, or flagged too if it is itself running.
void RoutineScheduler::Stop(RoutineId id) {
    Slot* s = Lookup(id);
    if (!s) return;
    if (s->running) {
        s->stopRequested = true;
        if (s->child) Stop(s->child);
        return;
    }
    Free(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Slot* s = Lookup(id);
    return s && !s->finished && !s->stopRequested;
}

void RoutineScheduler::SetClock(double gameTime, uint64_t frame) {
    now_ = gameTime;
    // Only the first call of a frame moves the mark. If seq_ is 40 when frame 7 begins, waits
    // numbered 41 and up count as set up in frame 7 and are held for a later one.
    if (frame != frame_) frameMark_ = seq_;
    frame_ = frame;
}

void RoutineScheduler::WaitTime(RoutineId id, double seconds) {
    // Negative or NaN seconds become 0.
    timed_.push_back({now_ + (seconds > 0 ? seconds : 0.0), ++seq_, id});
    std::push_heap(timed_.begin(), timed_.end(),
                   [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineScheduler::WaitRealTime(RoutineId id, double seconds) {
    realTimed_.push_back({realNow_ + (seconds > 0 ? seconds : 0.0), ++seq_, id});
    std::push_heap(realTimed_.begin(), realTimed_.end(),
                   [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineScheduler::WaitFrame(RoutineId id) {
    frameWaits_.push_back({id, frame_});
}

void RoutineScheduler::WaitPolled(RoutineId id, bool (*check)(void*), void* self) {
    polled_.push_back({id, check, self});
}

void RoutineScheduler::DrainResumeNow() {
    // A resumed parent may finish and queue its own parent, so the loop runs until the whole chain
    // has moved on.
    while (!resumeNow_.empty()) {
        const RoutineId id = resumeNow_.back();
        resumeNow_.pop_back();
        Resume(id);
    }
}

void RoutineScheduler::ResumeDue(std::vector<Timed>& heap, double now, double tolerance) {
    const auto later = [](const Timed& a, const Timed& b) { return Later(a, b); };
    // Everything due that was set up on an earlier frame.
    const uint64_t mark = frameMark_;
    while (!heap.empty() && heap.front().due <= now + tolerance) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Timed t = heap.back();
        heap.pop_back();
        if (t.seq > mark) {  // set up during this frame: a later one resumes it
            timedAgain_.push_back(t);
            continue;
        }
        Resume(t.id);
        if (!resumeNow_.empty()) DrainResumeNow();
    }
    for (const Timed& t : timedAgain_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), later);
    }
    timedAgain_.clear();
}

void RoutineScheduler::Tick(double gameTime, uint64_t frame) {
    SetClock(gameTime, frame);
    // Timed waits on game time, then on the real clock.
    ResumeDue(timed_, now_, 0.0);
    // Real frame times summed in double fall a hair short of a due time
    // that a whole number of frames should reach (3 x 1/60 s < 0.05 s).
    ResumeDue(realTimed_, realNow_, 1e-9);
    // Next-frame waits set up before this frame; new ones wait for the next.
    frameScratch_.swap(frameWaits_);
    for (const Frame& f : frameScratch_) {
        if (f.frame < frame_) {
            Resume(f.id);
            DrainResumeNow();
        } else {
            frameWaits_.push_back(f);
        }
    }
    frameScratch_.clear();
    // Polled waits: checked every frame whatever the time scale.
    polledScratch_.swap(polled_);
    for (const Polled& p : polledScratch_) {
        if (!Lookup(p.id)) continue;
        if (p.check(p.self)) {
            Resume(p.id);
            DrainResumeNow();
        } else {
            polled_.push_back(p);
        }
    }
    polledScratch_.clear();
    DrainResumeNow();
}

}  // namespace ss
