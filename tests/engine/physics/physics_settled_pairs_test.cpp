// Pairs with nothing dynamic in them are not tested again while neither
// side moves: a kinematic sensor standing in a static block keeps its
// overlap, and everything a script can do to either side (move it a hair,
// turn it, resize it, switch it off and on, make it solid, make the body
// dynamic) is seen at the next step, exactly as when every pair is tested
// every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_world.h"

namespace ss {
namespace {

using test::AddBody;

FilteredDispatcher& DispatcherOf(PhysicsWorld& world) {
    return *static_cast<FilteredDispatcher*>(world.bulletWorld().getDispatcher());
}

struct Scene {
    test::Made sensor;  // kinematic trigger box, userId 7, inside the block at first
    test::Made block;   // static box, userId 8
    test::Made post;    // kinematic solid box, userId 9, touching the block
};

// Steps once and writes down the trigger enters and exits and the touching
// pairs, in order.
void Step(PhysicsWorld& world, std::string& log) {
    world.Step();
    std::ostringstream line;
    for (const TriggerEvent& e : world.triggerEvents())
        line << "enter " << e.userA << "-" << e.userB << "; ";
    for (const TriggerEvent& e : world.triggerExits())
        line << "exit " << e.userA << "-" << e.userB << "; ";
    line << "touching";
    for (const TouchingPair& p : world.touchingPairs()) line << " " << p.userA << "-" << p.userB;
    log += line.str() + "\n";
}

struct Case {
    const char* name;
    std::function<void(PhysicsWorld&, const Scene&)> act;
};

// Forty steps at rest, the act, forty steps more.
std::string Play(const Case& c, bool skipSettled, uint64_t* settled = nullptr) {
    PhysicsWorld world;
    DispatcherOf(world).SetSettledPairSkip(skipSettled);
    Scene s;
    s.block = AddBody(world, BodyType::Static, {0, 1, 0}, ShapeDesc::Box({2, 1, 2}), false, 8);
    s.sensor = AddBody(world, BodyType::Kinematic, {1.5f, 1, 0}, ShapeDesc::Box({0.4f, 0.4f, 0.4f}),
                       true, 7);
    s.post = AddBody(world, BodyType::Kinematic, {0, 2.45f, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}),
                     false, 9);
    std::string log;
    for (int i = 0; i < 40; ++i) Step(world, log);
    c.act(world, s);
    for (int i = 0; i < 40; ++i) Step(world, log);
    if (settled) *settled = DispatcherOf(world).settledPairs();
    return log;
}

const std::vector<Case>& Cases() {
    const glm::quat still(1, 0, 0, 0);
    static const std::vector<Case> cases = {
        {"left alone", [](PhysicsWorld&, const Scene&) {}},
        {"moved out of the block",
         [still](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.sensor.body, {3.0f, 1, 0}, still);
         }},
        {"moved a hair, still inside",
         [still](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.sensor.body, {1.5001f, 1, 0}, still);
         }},
        {"moved to the very edge",
         [still](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.sensor.body, {2.405f, 1, 0}, still);
         }},
        {"turned in place",
         [](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.sensor.body, {1.5f, 1, 0}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
         }},
        {"set down elsewhere, not moved",
         [still](PhysicsWorld& w, const Scene& s) {
             w.SetPose(s.sensor.body, {0, 5, 0}, still);
         }},
        {"the block moved from under it",
         [still](PhysicsWorld& w, const Scene& s) {
             w.SetPose(s.block.body, {-3, 1, 0}, still);
         }},
        {"shrunk out of reach",
         [still](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.sensor.body, {2.3f, 1, 0}, still);
             w.SetGeometry(s.sensor.collider, ShapeDesc::Box({0.05f, 0.05f, 0.05f}), {0.2f, 0, 0},
                           still);
         }},
        {"switched off",
         [](PhysicsWorld& w, const Scene& s) { w.SetEnabled(s.sensor.collider, false); }},
        {"switched off and on again",
         [](PhysicsWorld& w, const Scene& s) {
             w.SetEnabled(s.sensor.collider, false);
             w.Step();
             w.SetEnabled(s.sensor.collider, true);
         }},
        {"made solid",
         [](PhysicsWorld& w, const Scene& s) { w.SetTrigger(s.sensor.collider, false); }},
        {"the post made dynamic",
         [](PhysicsWorld& w, const Scene& s) { w.SetKinematic(s.post.body, false); }},
    };
    return cases;
}

TEST(PhysicsSettledPairs, EverythingAScriptDoesIsSeenAsWhenEveryPairIsTested) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        uint64_t settled = 0;
        const std::string skipping = Play(c, true, &settled);
        EXPECT_EQ(skipping, Play(c, false));
        // Resting, the sensor and the post against the block go untested.
        EXPECT_GT(settled, 30u);
    }
}

TEST(PhysicsSettledPairs, ARestingSensorKeepsItsOverlapAndLeavesWhenMoved) {
    const Case out = Cases()[1];
    const std::string log = Play(out, true);
    // One enter at the first step, nothing while it stands, one exit after
    // the move.
    EXPECT_EQ(log.find("enter 8-7"), log.find("enter"));
    EXPECT_EQ(log.find("enter", log.find("enter") + 1), std::string::npos);
    const size_t exit = log.find("exit 8-7");
    ASSERT_NE(exit, std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.begin() + static_cast<long>(exit), '\n'), 40);
}

}  // namespace
}  // namespace ss
