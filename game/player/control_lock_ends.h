#pragma once
// The ends of the forms' button locks. A lock's end normally comes from the
// routine that locked the buttons, and a routine dies with its object (the
// robot put away by a form switch mid-lock) or with StopAllCoroutines (the
// tiger's fire buttons let go): the buttons would then stay locked for the
// rest of the level. So a script notes each lock it starts in its
// `PendingLocks`, and when its routines are cut short it hands the locks
// still waiting to the scene's `ControlLockEnds`, which ends each at the game
// time it was due, whether the script's object is active or not. A lock
// therefore always ends, and at the time its rule gives.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_service.h"

namespace ss {
class Engine;
class Scene;
}  // namespace ss

namespace ss::game {

class ControlLockEnds : public ss::SceneService {
  public:
    // Undoes one lock of `owner`'s: `subject` and `which` are what the lock
    // was started for (an image, a button index).
    using End = void (*)(ss::Behaviour& owner, ss::Component* subject, int which);

    explicit ControlLockEnds(ss::Scene& scene);
    static ControlLockEnds& Of(ss::Behaviour& owner);

    void Add(ss::Behaviour& owner, End end, ss::Component* subject, int which, double due);
    // Runs the ends that are due by the game clock (which stands still while
    // the game is paused). An owner destroyed meanwhile takes its locks along.
    void Update(float dt) override;
    size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        ss::Ref<ss::Behaviour> owner;
        ss::Ref<ss::Component> subject;
        End end;
        int which;
        double due;
    };
    ss::Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
};

// The locks one script has started whose end its routine is waiting for.
class PendingLocks {
  public:
    PendingLocks() = default;
    // A copied script has started nothing yet.
    PendingLocks(const PendingLocks&) {}
    PendingLocks& operator=(const PendingLocks&) { return *this; }

    // Notes a lock; the ticket names it to Ended.
    uint32_t Begin(ss::Component* subject, int which, double due);
    // The routine ended the lock itself.
    void Ended(uint32_t ticket);
    // The routines were cut short: every lock still waiting ends through
    // the scene, at its own due time.
    void HandOver(ss::Behaviour& owner, ControlLockEnds::End end);
    bool empty() const { return locks_.empty(); }

  private:
    struct Lock {
        uint32_t ticket;
        ss::Ref<ss::Component> subject;
        int which;
        double due;
    };
    std::vector<Lock> locks_;
    uint32_t next_ = 1;
};

}  // namespace ss::game
