/*
 * Drives a NavCrowd over a baked floor with a hole and checks how agents walk, stop, change speed,
 * get refused and get removed. The fixture bakes the mesh and builds the crowd from it before a
 * test body runs. Tests add agents, give them destinations and hand control to RunUntil, which
 * advances the crowd in steps of 1/60 s, so the times are simulated and don't depend on the speed
 * of the machine. Results are read back as positions, velocities and captured log text. The last
 * test builds its own crowd because it needs a limit of two agents.
 */
#include "engine/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/nav/nav_test_helpers.h"

namespace ss {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class NavCrowdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mesh_ = navtest::Bake(navtest::FloorWithHole());
        // A failed bake ends SetUp here, before mesh_ is dereferenced, and gtest then skips the
        // test body.
        ASSERT_TRUE(mesh_);
        crowd_ = std::make_unique<NavCrowd>(*mesh_);
    }

    // With the defaults an agent reaches full speed in 3.5 / 8 = 0.44 s, which the waiting times
    // in the tests build on.
    NavAgentId Add(glm::vec3 at, float speed = 3.5f, float acceleration = 8.0f) {
        NavAgentParams p;
        p.position = at;
        p.radius = 0.4f;
        p.speed = speed;
        p.acceleration = acceleration;
        return crowd_->AddAgent(p);
    }

    // Steps until `done` holds or `seconds` pass; returns the time taken, or
    // a negative value when it timed out.
    float RunUntil(float seconds, const std::function<bool()>& done,
                   const std::function<void()>& eachStep = {}) {
        // The time becomes a whole number of steps, rounded down. The condition is checked before
        // each update and once more after the last, so an agent that arrives in the final step
        // still counts. A condition that holds from the start gives 0, which is why callers ask
        // for a result above 0: that rejects both the timeout and a walk that never took place. A
        // condition that is always false simply lets the crowd run for the given time.
        const int steps = static_cast<int>(seconds / kDt);
        for (int i = 0; i < steps; ++i) {
            if (done()) return i * kDt;
            crowd_->Update(kDt);
            if (eachStep) eachStep();
        }
        return done() ? steps * kDt : -1.0f;
    }

    bool Near(NavAgentId id, glm::vec3 target, float within = 0.3f) {
        // Only x and z are compared, so a small height difference between the mesh and the target
        // doesn't matter.
        const glm::vec3 p = crowd_->Position(id);
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(target.x, target.z)) <= within;
    }

    // Declared before crowd_, so it is destroyed after the crowd that was built on it.
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
};

TEST_F(NavCrowdTest, WalksAroundTheHoleToItsDestination) {
    const NavAgentId id = Add({-10, 0, 0});
    ASSERT_TRUE(crowd_->IsOnMesh(id));
    const glm::vec3 goal(10, 0, 0);
    ASSERT_TRUE(crowd_->SetDestination(id, goal));
    bool enteredHole = false;
    float widest = 0.0f;
    const float t = RunUntil(
        30.0f, [&] { return Near(id, goal); },
        [&] {
            // Runs after every update, so a shortcut through the hole is caught even if the agent
            // ends up at the right place. The hole is centred on the origin, hence the absolute
            // values.
            const glm::vec3 p = crowd_->Position(id);
            if (std::abs(p.x) < navtest::kHoleHalfX && std::abs(p.z) < navtest::kHoleHalfZ) {
                enteredHole = true;
            }
            widest = std::max(widest, std::abs(p.z));
        });
    // The lower time bound further down separates the two routes: 26 / 3.5 is about 7.4 s, while a
    // straight walk of 20 m would take only about 5.7 s.
    ASSERT_GT(t, 0.0f) << "never arrived; stuck at " << crowd_->Position(id).x << ","
                       << crowd_->Position(id).z;
    EXPECT_FALSE(enteredHole);
    EXPECT_GT(widest, navtest::kHoleHalfZ);  // went round, not through
    // 20 m straight, about 26 m around the hole at 3.5 m/s.
    EXPECT_GT(t, 26.0f / 3.5f);
    EXPECT_NEAR(crowd_->Position(id).y, 0.0f, 0.2f);
    // Near already holds 0.3 m from the goal, while the agent may still be moving. Two more
    // seconds let it settle before its velocity is judged.
    RunUntil(2.0f, [] { return false; });
    EXPECT_LT(glm::length(crowd_->Velocity(id)), 0.05f) << "stands at its destination";
    EXPECT_LT(crowd_->RemainingDistance(id), 0.3f);
}

TEST_F(NavCrowdTest, StoppedAgentBrakesAndStandsThenWalksOn) {
    const NavAgentId id = Add({-10, 0, 10});
    const glm::vec3 goal(10, 0, 10);
    ASSERT_TRUE(crowd_->SetDestination(id, goal));
    RunUntil(2.0f, [] { return false; });
    // Makes sure the agent is really walking, or the braking checks below would pass for one that
    // never moved.
    ASSERT_GT(glm::length(crowd_->Velocity(id)), 3.0f);

    crowd_->SetStopped(id, true);
    EXPECT_TRUE(crowd_->IsStopped(id));
    // Braking from 3.5 m/s at 8 m/s^2 takes under half a second.
    RunUntil(0.6f, [] { return false; });
    // Taken once braking must be over (3.5 / 8 = 0.44 s, against 0.6 s waited), so any later
    // difference is drift and not braking distance.
    const glm::vec3 halted = crowd_->Position(id);
    RunUntil(3.0f, [] { return false; });
    EXPECT_LT(glm::distance(crowd_->Position(id), halted), 0.01f);
    EXPECT_LT(glm::length(crowd_->Velocity(id)), 0.01f);

    // A destination set while stopped is kept for later.
    const glm::vec3 later(10, 0, 12);
    ASSERT_TRUE(crowd_->SetDestination(id, later));
    RunUntil(1.0f, [] { return false; });
    EXPECT_LT(glm::distance(crowd_->Position(id), halted), 0.01f);

    // No destination is set again here: clearing the stop must be enough to set the agent walking.
    crowd_->SetStopped(id, false);
    EXPECT_GT(RunUntil(20.0f, [&] { return Near(id, later); }), 0.0f);
}

TEST_F(NavCrowdTest, HigherSpeedArrivesSooner) {
    float times[2];
    const float speeds[2] = {2.0f, 6.0f};
    for (int i = 0; i < 2; ++i) {
        // Both runs share one crowd and one straight route at z = -12, which passes clear of the
        // hole, so only the speed differs.
        const NavAgentId id = Add({-12, 0, -12}, speeds[i]);
        const glm::vec3 goal(12, 0, -12);
        ASSERT_TRUE(crowd_->SetDestination(id, goal));
        float fastest = 0.0f;
        times[i] = RunUntil(
            40.0f, [&] { return Near(id, goal); },
            [&] { fastest = std::max(fastest, glm::length(crowd_->Velocity(id))); });
        ASSERT_GT(times[i], 0.0f) << "speed " << speeds[i];
        // The top speed is tracked over the whole walk, since the speed at arrival would hide an
        // overshoot on the way.
        EXPECT_LE(fastest, speeds[i] + 0.01f);
        // Otherwise the slow agent would still stand at the goal when the fast one gets there.
        crowd_->RemoveAgent(id);
    }
    // 24 m: 12 s at 2 m/s, 4 s at 6 m/s, plus starting and arriving.
    EXPECT_LT(times[1], times[0] * 0.5f);
}

TEST_F(NavCrowdTest, SpeedAndAccelerationChangeWhileWalking) {
    const NavAgentId id = Add({-12, 0, 12}, 2.0f, 1.0f);
    ASSERT_TRUE(crowd_->SetDestination(id, {12, 0, 12}));
    // At 1 m/s^2 the agent needs 2 s to reach 2 m/s.
    RunUntil(1.0f, [] { return false; });
    EXPECT_NEAR(glm::length(crowd_->Velocity(id)), 1.0f, 0.1f);
    // Going from 1 to 5 m/s at 100 m/s^2 takes 0.04 s, so 0.2 s is ample. With the old
    // acceleration the agent would only reach 1.2 m/s, so both new values must take effect on the
    // current walk.
    crowd_->SetAcceleration(id, 100.0f);
    crowd_->SetSpeed(id, 5.0f);
    EXPECT_EQ(crowd_->Speed(id), 5.0f);
    EXPECT_EQ(crowd_->Acceleration(id), 100.0f);
    RunUntil(0.2f, [] { return false; });
    EXPECT_NEAR(glm::length(crowd_->Velocity(id)), 5.0f, 0.1f);
}

TEST_F(NavCrowdTest, AgentOffTheMeshIsReportedAndStays) {
    struct Case {
        const char* name;
        glm::vec3 at;
    } cases[] = {
        {"above the floor", {-10, 5, 0}},
        {"beside the floor", {25, 0, 0}},
        {"in the hole", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so the message must come from this agent and not from an
        // earlier one.
        log::Capture capture;
        const NavAgentId id = Add(c.at);
        // An agent off the mesh still gets a valid id. It exists in the crowd but refuses
        // destinations until it is warped onto the mesh.
        ASSERT_TRUE(id.valid()) << c.name;
        EXPECT_FALSE(crowd_->IsOnMesh(id)) << c.name;
        EXPECT_TRUE(capture.Contains("off the navigation mesh")) << c.name;
        EXPECT_FALSE(crowd_->SetDestination(id, {10, 0, 10})) << c.name;
        RunUntil(1.0f, [] { return false; });
        // Compared exactly: the agent must not be pulled towards the nearest floor, not even
        // slightly.
        EXPECT_EQ(crowd_->Position(id), c.at) << c.name;
        EXPECT_EQ(crowd_->Velocity(id), glm::vec3(0.0f)) << c.name;
        crowd_->RemoveAgent(id);
    }
    // Moved onto the mesh, it walks.
    log::Capture capture;
    const NavAgentId id = Add({-10, 5, 0});
    // Height decides here: 5 m above the floor is off the mesh, while 1 m above still counts as on
    // it.
    EXPECT_FALSE(crowd_->IsPointOnMesh({-10, 5, 0}));
    EXPECT_TRUE(crowd_->IsPointOnMesh({-10, 1, 0}));
    // The warp starts from 0.5 m up, and the agent must end on the floor, as the height check
    // below shows.
    ASSERT_TRUE(crowd_->Warp(id, {-10, 0.5f, 0}));
    EXPECT_TRUE(crowd_->IsOnMesh(id));
    EXPECT_NEAR(crowd_->Position(id).y, 0.0f, 0.2f);
    ASSERT_TRUE(crowd_->SetDestination(id, {-10, 0, 10}));
    EXPECT_GT(RunUntil(10.0f, [&] { return Near(id, {-10, 0, 10}); }), 0.0f);
}

TEST_F(NavCrowdTest, DestinationFarFromTheMeshIsRefused) {
    const NavAgentId id = Add({-10, 0, 0});
    ASSERT_TRUE(crowd_->SetDestination(id, {-10, 0, 10}));
    // Far outside the floor, so there is no mesh near enough to snap to.
    EXPECT_FALSE(crowd_->SetDestination(id, {100, 0, 100}));
    // The refused one leaves the earlier destination in place.
    EXPECT_GT(RunUntil(10.0f, [&] { return Near(id, {-10, 0, 10}); }), 0.0f);
}

TEST_F(NavCrowdTest, ChasesADestinationThatMovesEveryFrame) {
    const NavAgentId chaser = Add({-12, 0, 0}, 5.0f);
    // The goal runs along the far side of the hole at 2 m/s, set anew each frame.
    glm::vec3 goal(12, 0, -12);
    float elapsed = 0.0f;
    const float t = RunUntil(
        30.0f,
        [&] {
            // Caught: close and the goal at rest at its end point.
            return goal.z >= 12.0f && Near(chaser, goal, 0.5f);
        },
        [&] {
            elapsed += kDt;
            // The goal needs 24 m / 2 m/s = 12 s to reach z = 12, so the chase can't end earlier.
            // If a new destination restarted the agent from rest, setting one each frame would
            // keep it from getting anywhere.
            goal.z = std::min(12.0f, -12.0f + 2.0f * elapsed);
            ASSERT_TRUE(crowd_->SetDestination(chaser, goal));
        });
    EXPECT_GT(t, 0.0f) << "chaser at " << crowd_->Position(chaser).x << ","
                       << crowd_->Position(chaser).z;
}

TEST_F(NavCrowdTest, FrozenTimeMovesNothing) {
    const NavAgentId id = Add({-10, 0, 0});
    ASSERT_TRUE(crowd_->SetDestination(id, {-10, 0, 10}));
    RunUntil(1.0f, [] { return false; });
    // After one second the agent is in mid-walk with about 6 m or more to go, so standing still
    // can only come from the zero time step.
    const glm::vec3 at = crowd_->Position(id);
    for (int i = 0; i < 100; ++i) crowd_->Update(0.0f);
    EXPECT_EQ(crowd_->Position(id), at);
}

TEST_F(NavCrowdTest, RemovedAgentIdReadsAsGone) {
    const NavAgentId first = Add({-10, 0, 0});
    ASSERT_TRUE(crowd_->SetDestination(first, {-10, 0, 10}));
    crowd_->RemoveAgent(first);
    EXPECT_FALSE(crowd_->Contains(first));
    EXPECT_EQ(crowd_->agentCount(), 0);
    // The slot is reused; the old id must not reach the new agent.
    const NavAgentId second = Add({10, 0, 0});
    // Without reuse of the slot the checks below would prove little. The ids must differ although
    // their slots match, so a stale id can be told apart.
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_NE(second, first);
    EXPECT_FALSE(crowd_->SetDestination(first, {10, 0, 10}));
    // Both calls use the stale id and must do nothing; acting on the slot alone would stop or
    // remove the second agent.
    crowd_->SetStopped(first, true);
    crowd_->RemoveAgent(first);
    EXPECT_TRUE(crowd_->Contains(second));
    EXPECT_FALSE(crowd_->IsStopped(second));
    RunUntil(1.0f, [] { return false; });
    EXPECT_TRUE(Near(second, {10, 0, 0}, 0.01f)) << "no destination, so it stays";
}

TEST(NavCrowd, FullCrowdRefusesAndSaysSo) {
    auto mesh = navtest::Bake(navtest::FloorWithHole());
    NavCrowdSettings settings;
    settings.maxAgents = 2;
    NavCrowd crowd(*mesh, settings);
    NavAgentParams p;
    p.position = {-10, 0, 0};
    EXPECT_TRUE(crowd.AddAgent(p).valid());
    p.position = {-10, 0, 3};
    EXPECT_TRUE(crowd.AddAgent(p).valid());
    // Opened only for the third agent, so the message belongs to the refusal.
    log::Capture capture;
    p.position = {-10, 0, 6};
    EXPECT_FALSE(crowd.AddAgent(p).valid());
    EXPECT_TRUE(capture.Contains("nav crowd is full (2 agents)"));
}

}  // namespace
}  // namespace ss
