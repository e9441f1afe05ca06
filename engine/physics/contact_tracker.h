#pragma once
// Turns each step's touching pairs into begin/end and trigger-entry events by
// comparing them with the previous step's, as Box2D's event arrays do.
//
// A pair begins touching when its closest points come within kBeginDistance
// and keeps touching while they stay within kKeepDistance, so a body
// resting on another does not flicker begin/end with solver jitter.
// Every list is sorted by collider id pair, which makes the event order
// independent of Bullet's internal pair order. Buffers keep their capacity
// between steps: no allocation in steady state.
#include <vector>

#include "engine/physics/physics_types.h"

namespace ss {

struct TouchingPair {
    ColliderId a, b;  // a < b
    BodyId bodyA, bodyB;
    uint64_t userA = 0, userB = 0;
    bool trigger = false;
    float distance = 0.0f;  // smallest over the pair's contact points
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from a towards b
};

class ContactTracker {
  public:
    static constexpr float kBeginDistance = 0.01f;
    static constexpr float kKeepDistance = 0.02f;

    // Room for a busy level's pairs from the start, so that the lists
    // rarely grow (grow = allocate) in a step.
    ContactTracker();

    // One step: the caller adds this step's raw pairs (any order, repeats
    // allowed, a/b in any order), then calls Finish.
    void BeginStep();
    void Add(const TouchingPair& pair) {
        if (pair.distance > kKeepDistance) return;
        raw_.push_back(pair);
        if (pair.b < pair.a) Flip(raw_.back());
    }
    void Finish();

    // Forgets every pair of a destroyed world state without events.
    void Clear();

    const std::vector<ContactEvent>& contactEvents() const { return contactEvents_; }
    const std::vector<TriggerEvent>& triggerEvents() const { return triggerEvents_; }
    // Trigger pairs that stopped overlapping (or lost a collider) this step.
    const std::vector<TriggerEvent>& triggerExits() const { return triggerExits_; }
    const std::vector<TouchingPair>& touching() const { return touching_; }

  private:
    static void Flip(TouchingPair& pair);

    std::vector<TouchingPair> raw_;
    std::vector<TouchingPair> touching_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<TriggerEvent> triggerExits_;
};

}  // namespace ss
