#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ss {
namespace {

// User values are the index plus 100, so a test can tell whether they travelled with their
// collider when a pair is swapped.
TouchingPair Pair(uint32_t a, uint32_t b, float distance, bool trigger = false) {
    TouchingPair p;
    p.a = ColliderId{a, 0};
    p.b = ColliderId{b, 0};
    p.userA = 100 + a;
    p.userB = 100 + b;
    p.distance = distance;
    p.trigger = trigger;
    p.normal = glm::vec3(1, 0, 0);
    return p;
}

// An empty list is still a full step: pairs held from the step before count as parted.
void StepWith(ContactTracker& t, std::initializer_list<TouchingPair> pairs) {
    t.BeginStep();
    for (const TouchingPair& p : pairs) t.Add(p);
    t.Finish();
}

TEST(ContactTracker, BeginOnceEndOnceWithHysteresis) {
    // A gap of 0.015 is too wide to begin a contact, yet 0.018 keeps one that has already begun,
    // so starting and keeping use different limits.
    ContactTracker t;
    // Near but not touching: nothing yet.
    StepWith(t, {Pair(1, 2, 0.015f)});
    EXPECT_TRUE(t.contactEvents().empty());
    // Touching, reported by several points and swapped order: one begin.
    StepWith(t, {Pair(2, 1, 0.0f), Pair(1, 2, -0.01f), Pair(1, 2, 0.005f)});
    ASSERT_EQ(t.contactEvents().size(), 1u);
    EXPECT_EQ(t.contactEvents()[0].kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(t.contactEvents()[0].a.index, 1u);
    // The first report had collider 2 as a with user value 102; ordering by index moved both to
    // the b side.
    EXPECT_EQ(t.contactEvents()[0].userB, 102u);
    // Jitter within the keep distance is still touching: no events.
    StepWith(t, {Pair(1, 2, 0.018f)});
    StepWith(t, {Pair(1, 2, -0.002f)});
    EXPECT_TRUE(t.contactEvents().empty());
    // Gone: one end.
    StepWith(t, {});
    ASSERT_EQ(t.contactEvents().size(), 1u);
    EXPECT_EQ(t.contactEvents()[0].kind, ContactEvent::Kind::End);
    // A further empty step shows that the end is not repeated.
    StepWith(t, {});
    EXPECT_TRUE(t.contactEvents().empty());
}

TEST(ContactTracker, SwappedPairFlipsNormal) {
    ContactTracker t;
    TouchingPair p = Pair(5, 3, 0.0f);
    // The normal is tied to the order of a and b, so exchanging 5 and 3 must also negate it.
    p.normal = glm::vec3(0, 1, 0);
    StepWith(t, {p});
    ASSERT_EQ(t.contactEvents().size(), 1u);
    EXPECT_EQ(t.contactEvents()[0].a.index, 3u);
    EXPECT_EQ(t.contactEvents()[0].normal, glm::vec3(0, -1, 0));
    EXPECT_EQ(t.contactEvents()[0].userA, 103u);
}

TEST(ContactTracker, EventsSortedByPairWhateverTheInputOrder) {
    ContactTracker t;
    // Contacts come out as 1-4, 2-3, 7-9, with 3-2 reordered first; trigger pair 1-2 goes to its
    // own list.
    StepWith(t, {Pair(7, 9, 0), Pair(1, 4, 0), Pair(3, 2, 0), Pair(1, 2, 0, true)});
    ASSERT_EQ(t.contactEvents().size(), 3u);
    EXPECT_EQ(t.contactEvents()[0].a.index, 1u);
    EXPECT_EQ(t.contactEvents()[1].a.index, 2u);
    EXPECT_EQ(t.contactEvents()[2].a.index, 7u);
    ASSERT_EQ(t.triggerEvents().size(), 1u);
    // Next step: 1-4 and 7-9 end, the others stay; ends come in pair order.
    StepWith(t, {Pair(2, 3, 0), Pair(1, 2, 0, true)});
    ASSERT_EQ(t.contactEvents().size(), 2u);
    EXPECT_EQ(t.contactEvents()[0].b.index, 4u);
    EXPECT_EQ(t.contactEvents()[1].b.index, 9u);
    EXPECT_TRUE(t.triggerEvents().empty());
    EXPECT_TRUE(t.triggerExits().empty());
    // The trigger pair parts: one exit.
    StepWith(t, {Pair(2, 3, 0)});
    EXPECT_EQ(t.triggerExits().size(), 1u);
    StepWith(t, {Pair(2, 3, 0)});
    EXPECT_TRUE(t.triggerExits().empty());
}

// The same step's points in any order, already in the tracker's own order
// or not, several per pair or one: the same touching list, each pair with
// its closest point.
TEST(ContactTracker, TouchingListIsTheSameWhateverOrderThePointsCameIn) {
    auto withPoint = [](TouchingPair p, float x) {
        p.point = glm::vec3(x, 0, 0);
        return p;
    };
    const std::vector<std::vector<TouchingPair>> orders = {
        // Sorted by pair, then distance, points of one pair one after another.
        {withPoint(Pair(1, 2, -0.02f), 1), withPoint(Pair(1, 2, -0.01f), 2),
         withPoint(Pair(1, 3, 0.0f), 3), withPoint(Pair(4, 9, 0.005f), 4)},
        // Reversed.
        {withPoint(Pair(4, 9, 0.005f), 4), withPoint(Pair(1, 3, 0.0f), 3),
         withPoint(Pair(1, 2, -0.01f), 2), withPoint(Pair(1, 2, -0.02f), 1)},
        // Swapped sides and interleaved.
        {withPoint(Pair(2, 1, -0.01f), 2), withPoint(Pair(9, 4, 0.005f), 4),
         withPoint(Pair(1, 2, -0.02f), 1), withPoint(Pair(3, 1, 0.0f), 3)},
    };
    for (size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE("order " + std::to_string(o));
        ContactTracker t;
        t.BeginStep();
        for (const TouchingPair& p : orders[o]) t.Add(p);
        t.Finish();
        const std::vector<TouchingPair>& touching = t.touching();
        ASSERT_EQ(touching.size(), 3u);
        EXPECT_EQ(touching[0].b.index, 2u);
        EXPECT_FLOAT_EQ(touching[0].distance, -0.02f);
        EXPECT_FLOAT_EQ(touching[0].point.x, 1.0f);
        EXPECT_EQ(touching[1].b.index, 3u);
        EXPECT_EQ(touching[2].a.index, 4u);
        EXPECT_EQ(t.contactEvents().size(), 3u);
    }
}

TEST(ContactTracker, ReusedSlotIsANewPair) {
    ContactTracker t;
    StepWith(t, {Pair(1, 2, 0)});
    TouchingPair reborn = Pair(1, 2, 0);
    // Same index but a new generation means another collider in that slot, so the old contact must
    // not carry over.
    reborn.b.generation = 1;
    StepWith(t, {reborn});
    // Sorted by id, generation included: the old pair's end comes first.
    ASSERT_EQ(t.contactEvents().size(), 2u);
    EXPECT_EQ(t.contactEvents()[0].kind, ContactEvent::Kind::End);
    EXPECT_EQ(t.contactEvents()[0].b.generation, 0u);
    EXPECT_EQ(t.contactEvents()[1].kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(t.contactEvents()[1].b.generation, 1u);
}

TEST(ContactTracker, SolidTurningTriggerEndsContactAndEnters) {
    ContactTracker t;
    StepWith(t, {Pair(1, 2, 0)});
    // The ids are unchanged and only the trigger flag differs, so one step both ends the contact
    // and reports the entry.
    StepWith(t, {Pair(1, 2, 0, true)});
    ASSERT_EQ(t.contactEvents().size(), 1u);
    EXPECT_EQ(t.contactEvents()[0].kind, ContactEvent::Kind::End);
    EXPECT_EQ(t.triggerEvents().size(), 1u);
    StepWith(t, {Pair(1, 2, 0, true)});
    EXPECT_TRUE(t.triggerEvents().empty());
}

}  // namespace
}  // namespace ss
