#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace ss {

namespace {

bool KeyLess(const TouchingPair& x, const TouchingPair& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
}
bool KeyEqual(const TouchingPair& x, const TouchingPair& y) {
    return x.a == y.a && x.b == y.b;
}

ContactEvent MakeContact(ContactEvent::Kind kind, const TouchingPair& p) {
    ContactEvent e;
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    e.userA = p.userA;
    e.userB = p.userB;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    e.point = p.point;
    e.normal = p.normal;
    return e;
}

constexpr size_t kReservedPairs = 1024;

}  // namespace

ContactTracker::ContactTracker() {
    // The two lists trade places every step, so both get the room.
    raw_.reserve(2 * kReservedPairs);
    touching_.reserve(2 * kReservedPairs);
    contactEvents_.reserve(kReservedPairs / 4);
    triggerEvents_.reserve(kReservedPairs / 4);
    triggerExits_.reserve(kReservedPairs / 4);
}

// touching_ is left alone on purpose: it is the previous step's state that Finish compares with.
void ContactTracker::BeginStep() {
    raw_.clear();
    contactEvents_.clear();
    triggerEvents_.clear();
    triggerExits_.clear();
}

void ContactTracker::Flip(TouchingPair& pair) {
    std::swap(pair.a, pair.b);
    std::swap(pair.bodyA, pair.bodyB);
    std::swap(pair.userA, pair.userB);
    pair.normal = -pair.normal;
}

void ContactTracker::Finish() {
    // Sorting by key then distance keeps, after unique, the closest point of
    // each pair; the order is total, so the result does not depend on the
    // order Bullet reported the points in.
    auto before = [](const TouchingPair& x, const TouchingPair& y) {
        if (!KeyEqual(x, y)) return KeyLess(x, y);
        return x.distance < y.distance;
    };
    // Bullet usually reports a steady scene's pairs in the same order step
    // after step, and that order is often already this one (bodies resting
    // on the ground, one point each). A strictly increasing list is its own
    // only sorted order, so it is not sorted again.
    const auto notBefore = [&](const TouchingPair& x, const TouchingPair& y) {
        return !before(x, y);
    };
    if (std::adjacent_find(raw_.begin(), raw_.end(), notBefore) != raw_.end()) {
        std::sort(raw_.begin(), raw_.end(), before);
    }
    raw_.erase(std::unique(raw_.begin(), raw_.end(), KeyEqual), raw_.end());

    // This step's touching pairs are raw_'s, less the near ones that have
    // not begun: kept in place (k never passes i), so nothing is copied out.
    size_t i = 0, j = 0, k = 0;
    while (i < raw_.size() || j < touching_.size()) {
        const bool takeNew =
            j == touching_.size() || (i < raw_.size() && KeyLess(raw_[i], touching_[j]));
        const bool takeOld =
            i == raw_.size() || (j < touching_.size() && KeyLess(touching_[j], raw_[i]));
        if (takeNew) {
            const TouchingPair& p = raw_[i++];
            if (p.distance > kBeginDistance) continue;  // near, not yet touching
            if (k != i - 1) raw_[k] = p;
            ++k;
            if (p.trigger) {
                triggerEvents_.push_back({p.a, p.b, p.userA, p.userB, p.bodyA, p.bodyB});
            } else {
                contactEvents_.push_back(MakeContact(ContactEvent::Kind::Begin, p));
            }
        } else if (takeOld) {
            const TouchingPair& p = touching_[j++];
            if (p.trigger) {
                triggerExits_.push_back({p.a, p.b, p.userA, p.userB, p.bodyA, p.bodyB});
            } else {
                contactEvents_.push_back(MakeContact(ContactEvent::Kind::End, p));
            }
        } else {
            // Present in both: still touching. A collider that turned into a
            // trigger (or back) between steps ends one kind and starts the other.
            const size_t at = i++;
            const TouchingPair& now = raw_[at];
            const TouchingPair& before = touching_[j++];
            if (now.trigger != before.trigger) {
                if (before.trigger) {
                    triggerExits_.push_back({before.a, before.b, before.userA, before.userB,
                                             before.bodyA, before.bodyB});
                } else {
                    contactEvents_.push_back(MakeContact(ContactEvent::Kind::End, before));
                }
                if (now.distance > kBeginDistance) continue;
                if (now.trigger) {
                    triggerEvents_.push_back(
                        {now.a, now.b, now.userA, now.userB, now.bodyA, now.bodyB});
                } else {
                    contactEvents_.push_back(MakeContact(ContactEvent::Kind::Begin, now));
                }
            }
            if (k != at) raw_[k] = now;
            ++k;
        }
    }
    raw_.resize(k);
    touching_.swap(raw_);
}

void ContactTracker::Clear() {
    raw_.clear();
    touching_.clear();
    contactEvents_.clear();
    triggerEvents_.clear();
    triggerExits_.clear();
}

}  // namespace ss
