#include "game/player/control_lock_ends.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace ss::game {

ControlLockEnds::ControlLockEnds(ss::Scene& scene) : engine_(scene.engine()) {}

ControlLockEnds& ControlLockEnds::Of(ss::Behaviour& owner) {
    return owner.scene().Service<ControlLockEnds>();
}

void ControlLockEnds::Add(ss::Behaviour& owner, End end, ss::Component* subject, int which,
                          double due) {
    entries_.push_back(
        {ss::Ref<ss::Behaviour>(owner), ss::Ref<ss::Component>(subject), end, which, due});
}

void ControlLockEnds::Update(float /*dt*/) {
    if (entries_.empty()) return;
    const double now = engine_.time().time;
    // Taken out first: an end may start another lock.
    due_.clear();
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [now](const Entry& e) { return e.due > now; });
    due_.assign(split, entries_.end());
    entries_.erase(split, entries_.end());
    for (const Entry& e : due_)
        if (ss::Behaviour* owner = e.owner.get()) e.end(*owner, e.subject.get(), e.which);
    due_.clear();
}

uint32_t PendingLocks::Begin(ss::Component* subject, int which, double due) {
    const uint32_t ticket = next_++;
    locks_.push_back({ticket, ss::Ref<ss::Component>(subject), which, due});
    return ticket;
}

void PendingLocks::Ended(uint32_t ticket) {
    std::erase_if(locks_, [ticket](const Lock& l) { return l.ticket == ticket; });
}

void PendingLocks::HandOver(ss::Behaviour& owner, ControlLockEnds::End end) {
    if (locks_.empty()) return;
    // Going with its object: the buttons go with the scene too.
    if (owner.gameObject().destroying()) {
        locks_.clear();
        return;
    }
    ControlLockEnds& ends = ControlLockEnds::Of(owner);
    for (const Lock& l : locks_) ends.Add(owner, end, l.subject.get(), l.which, l.due);
    locks_.clear();
}

}  // namespace ss::game
