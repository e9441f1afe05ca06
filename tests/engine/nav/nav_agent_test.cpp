#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_test_helpers.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/engine.h"

namespace ss {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class NavAgentTest : public ::testing::Test {
  protected:
    // The mesh is in place before an agent exists, so spawned agents can join it as soon as they
    // are enabled.
    void SetUp() override { world().SetMesh(navtest::Bake(navtest::FloorWithHole())); }

    NavWorld& world() { return engine.activeScene().Service<NavWorld>(); }

    NavAgent& Spawn(const std::string& name, glm::vec3 at) {
        GameObject& g = engine.activeScene().CreateObject(name);
        // The position comes first because adding the component enables it, and the agent then
        // looks for the mesh at the object's current place.
        g.transform().SetPosition(at);
        return g.AddComponent<NavAgent>();
    }

    void Frames(double seconds) {
        // The frame count is rounded down, so the time simulated can fall short by less than one
        // frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine.Frame(kFrame);
    }

    // Frames until `done`; the seconds it took, negative when it never held.
    float FramesUntil(double seconds, const std::function<bool()>& done,
                      const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            // Tested before stepping, so a condition that already holds returns 0. Callers require
            // a result above 0, which rejects both a timeout and an agent that was there from the
            // start.
            if (done()) return static_cast<float>(i * kFrame);
            engine.Frame(kFrame);
            // The callback is optional; an empty std::function tests false.
            if (each) each();
        }
        return -1.0f;
    }

    static bool Near(const NavAgent& a, glm::vec3 p, float within = 0.3f) {
        const glm::vec3 at = a.transform().position();
        // Height is left out, because the mesh surface may differ slightly from the goal's y.
        return glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.x, p.z)) <= within;
    }

    Engine engine;
};

TEST_F(NavAgentTest, WalksItsObjectAroundTheHoleFacingTheWay) {
    // Starts half a unit above the floor, to show that enabling the agent lowers it onto the mesh.
    NavAgent& agent = Spawn("walker", {-10, 0.5f, 0});
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.2f) << "enabling stands it on the mesh";
    const glm::vec3 goal(10, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    // It turns towards where it walks at no more than angularSpeed
    // (120 degrees a second: 2 degrees a frame) and ends up facing that way.
    int fullSpeedFrames = 0;
    int facingFrames = 0;
    float fastestTurn = 0.0f;
    glm::vec3 lastForward = agent.transform().forward();
    bool enteredHole = false;
    const float t = FramesUntil(
        30.0, [&] { return Near(agent, goal); },
        [&] {
            const glm::vec3 p = agent.transform().position();
            // The hole is centred on the origin, so comparing absolute coordinates with its half
            // sizes is enough.
            if (std::abs(p.x) < navtest::kHoleHalfX && std::abs(p.z) < navtest::kHoleHalfZ) {
                enteredHole = true;
            }
            const glm::vec3 f = agent.transform().forward();
            // Rounding can push the dot product of two unit vectors just above 1, where acos gives
            // NaN; the min prevents that.
            fastestTurn = std::max(
                fastestTurn, glm::degrees(std::acos(std::min(1.0f, glm::dot(f, lastForward)))));
            lastForward = f;
            const glm::vec3 v = agent.velocity();
            // Leaves out slow frames, and with them a zero velocity that could not be normalized.
            if (glm::length(v) > 3.0f) {
                ++fullSpeedFrames;
                // A dot product above 0.95 means within about 18 degrees of the walking direction.
                if (glm::dot(f, glm::normalize(v)) > 0.95f) ++facingFrames;
            }
        });
    ASSERT_GT(t, 0.0f);
    EXPECT_FALSE(enteredHole);
    EXPECT_LE(fastestTurn, 2.0f + 0.01f);
    EXPECT_GT(fastestTurn, 1.9f) << "it did turn at full rate";
    // Without enough samples the share checked next would mean little.
    ASSERT_GT(fullSpeedFrames, 100);
    // Not all frames can qualify: the turn rate is limited, so facing lags behind whenever the
    // path bends.
    EXPECT_GT(facingFrames, fullSpeedFrames * 3 / 4);
    EXPECT_NEAR(agent.transform().up().y, 1.0f, 1e-4f) << "stays upright";
}

TEST_F(NavAgentTest, ReflectedFieldsAndOperationsDriveIt) {
    // Content sets fields while the object is still inactive.
    GameObject& g = engine.activeScene().CreateObject("civilian");
    g.SetActive(false);
    g.transform().SetPosition({-12, 0, 12});
    NavAgent& agent = g.AddComponent<NavAgent>();
    ASSERT_TRUE(SetField(agent, "speed", Value(6.0f)).ok);
    // At 100 units per second squared, full speed 6 is reached in about 0.06 s, which keeps the
    // distance sums below simple.
    ASSERT_TRUE(SetField(agent, "acceleration", Value(100.0f)).ok);
    EXPECT_FALSE(GetField(agent, "isOnNavMesh").value.As<bool>());
    g.SetActive(true);
    EXPECT_TRUE(GetField(agent, "isOnNavMesh").value.As<bool>());

    const Value goal[] = {Value(glm::vec3(12, 0, 12))};
    CallResult r = CallOperation(agent, "SetDestination", goal);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.value.As<bool>());
    Frames(1.0);
    EXPECT_NEAR(glm::length(GetField(agent, "velocity").value.As<glm::vec3>()), 6.0f, 0.1f);
    const float left = GetField(agent, "remainingDistance").value.As<float>();
    // The way from x = -12 to x = 12 is 24 long and one second at speed 6 covers about 6, leaving
    // 18. The tolerance absorbs the start-up.
    EXPECT_NEAR(left, 24.0f - 6.0f * 1.0f, 0.5f);

    ASSERT_TRUE(SetField(agent, "isStopped", Value(true)).ok);
    // Gives the agent time to brake before its resting place is recorded.
    Frames(0.2);
    const glm::vec3 halted = agent.transform().position();
    Frames(1.0);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);
    ASSERT_TRUE(SetField(agent, "isStopped", Value(false)).ok);
    EXPECT_GT(FramesUntil(10.0, [&] { return Near(agent, {12, 0, 12}); }), 0.0f);

    // Writing the field sets the agent walking just as SetDestination does.
    ASSERT_TRUE(SetField(agent, "destination", Value(glm::vec3(-12, 0, 12))).ok);
    EXPECT_GT(FramesUntil(10.0, [&] { return Near(agent, {-12, 0, 12}); }), 0.0f);
    EXPECT_TRUE(CallOperation(agent, "ResetPath", {}).ok);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgentTest, DisabledAgentStandsAndForgetsItsPath) {
    NavAgent& agent = Spawn("robot", {-12, 0, -12});
    ASSERT_TRUE(agent.SetDestination({12, 0, -12}));
    Frames(1.0);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    // A disabled agent has left the crowd, so it refuses a destination that it accepted a moment
    // ago.
    EXPECT_FALSE(agent.SetDestination({12, 0, -12}));
    const glm::vec3 at = agent.transform().position();
    Frames(1.0);
    EXPECT_EQ(agent.transform().position(), at);
    EXPECT_EQ(world().agentCount(), 0u);

    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // Enabling joins the crowd afresh without the old path, so the agent stays put until it is
    // given a new destination.
    EXPECT_FALSE(agent.hasPath());
    Frames(1.0);
    EXPECT_LT(glm::distance(agent.transform().position(), at), 0.01f);
}

TEST_F(NavAgentTest, FrozenTimeHoldsAgents) {
    NavAgent& agent = Spawn("zombie", {-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    Frames(0.5);
    engine.time().timeScale = 0.0f;
    const glm::vec3 at = agent.transform().position();
    Frames(2.0);
    // Exact equality on purpose: with time frozen the agent must not drift at all.
    EXPECT_EQ(agent.transform().position(), at);
    engine.time().timeScale = 1.0f;
    Frames(0.5);
    EXPECT_GT(glm::distance(agent.transform().position(), at), 1.0f);
}

TEST_F(NavAgentTest, ObjectOffTheMeshIsReportedAndStays) {
    // Has to exist before Spawn, because the warning is logged while the component is being added.
    log::Capture capture;
    NavAgent& agent = Spawn("stray", {0, 0, 0});  // in the hole
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(capture.Contains("off the navigation mesh"));
    EXPECT_FALSE(agent.SetDestination({10, 0, 10}));
    Frames(1.0);
    // The object keeps its exact position; it is not pulled to the nearest piece of mesh.
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, 0));
    // Warping it onto the mesh brings it to life.
    EXPECT_TRUE(agent.Warp({-10, 0, 0}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({-10, 0, 10}));
    EXPECT_GT(FramesUntil(10.0, [&] { return Near(agent, {-10, 0, 10}); }), 0.0f);
}

TEST_F(NavAgentTest, MovingTheObjectFromAScriptWarpsTheAgent) {
    NavAgent& agent = Spawn("teleported", {-12, 0, -12});
    ASSERT_TRUE(agent.SetDestination({12, 0, 12}));
    Frames(0.5);
    agent.transform().SetPosition({10, 0, 10});
    // The agent notices that its object was moved during a frame, so one must run before the
    // position is checked.
    engine.Frame(kFrame);
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(10, 0, 10)), 0.2f);
    // No new destination is given: the old one must survive the jump. About 2.8 units remain, well
    // within 5 seconds.
    EXPECT_GT(FramesUntil(5.0,
                          [&] {
                              return Near(agent, {12, 0, 12});
                          }),
              0.0f)
        << "walks on from the new place";
}

TEST_F(NavAgentTest, SpawnedCopiesWalkAndDestroyedOnesLeaveTheCrowd) {
    GameObject& templ = engine.activeScene().CreateTemplate("Zombie");
    // Set on the template alone; the copies must take the speed over.
    templ.AddComponent<NavAgent>().SetSpeed(5.0f);
    EXPECT_EQ(world().agentCount(), 0u) << "a template never joins the crowd";

    GameObject& a = engine.Instantiate(templ, {-10, 0, -10}, glm::quat(1, 0, 0, 0));
    GameObject& b = engine.Instantiate(templ, {10, 0, -10}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world().agentCount(), 2u);
    NavAgent* agentA = a.GetComponent<NavAgent>();
    ASSERT_TRUE(agentA && agentA->isOnNavMesh());
    EXPECT_EQ(agentA->speed(), 5.0f);
    EXPECT_TRUE(agentA->SetDestination({-10, 0, 10}));
    engine.Destroy(b);
    // Destruction takes effect at the end of a frame, so the crowd shrinks only after this step.
    engine.Frame(kFrame);
    EXPECT_EQ(world().agentCount(), 1u);
    EXPECT_GT(FramesUntil(10.0, [&] { return Near(*agentA, {-10, 0, 10}); }), 0.0f);
}

TEST_F(NavAgentTest, AgentsWaitForABackgroundBake) {
    // The fixture's own engine already has a mesh, so a second one is needed to start without.
    Engine fresh;
    NavWorld& w = fresh.activeScene().Service<NavWorld>();
    GameObject& g = fresh.activeScene().CreateObject("early");
    g.transform().SetPosition({-10, 0, 0});
    NavAgent& agent = g.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());

    w.BakeInBackground(navtest::FloorWithHole(), navtest::TestSettings());
    EXPECT_TRUE(w.loading());
    // The loop is bounded, so a bake that never finishes fails the assertion below instead of
    // hanging. With 1 ms of sleep a round, it waits at least 20 seconds before giving up.
    for (int i = 0; i < 20000 && w.loading(); ++i) {
        EXPECT_GE(w.progress(), 0.0f);
        EXPECT_LE(w.progress(), 1.0f);
        fresh.Frame(kFrame);
        if (w.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(w.loading());
    EXPECT_EQ(w.error(), "");
    EXPECT_EQ(w.progress(), 1.0f);
    // Nothing was called on the agent since it was added: the arrival of the mesh alone put it on.
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // At most 1800 frames, which is 30 seconds of game time.
    for (int i = 0; i < 30 * 60 && !Near(agent, {10, 0, 0}); ++i) fresh.Frame(kFrame);
    EXPECT_TRUE(Near(agent, {10, 0, 0}));
}

// What holds a query or path on a mesh tells a new mesh from the old one by
// this count, not by an address a new mesh may reuse.
TEST_F(NavAgentTest, EveryMeshInstalledOrTakenAwayCountsOnce) {
    Engine fresh;
    NavWorld& w = fresh.activeScene().Service<NavWorld>();
    EXPECT_EQ(w.meshInstalls(), 0u);
    w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
    EXPECT_EQ(w.meshInstalls(), 1u);
    w.SetMesh(nullptr);
    EXPECT_EQ(w.meshInstalls(), 2u);
    EXPECT_EQ(w.mesh(), nullptr);
    w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
    EXPECT_EQ(w.meshInstalls(), 3u);
    // A background bake counts when its mesh is installed, not before.
    w.BakeInBackground(navtest::FloorWithHole(), navtest::TestSettings());
    EXPECT_EQ(w.meshInstalls(), 3u);
    for (int i = 0; i < 20000 && w.loading(); ++i) {
        fresh.Frame(kFrame);
        if (w.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(w.loading());
    EXPECT_EQ(w.meshInstalls(), 4u);
}

TEST_F(NavAgentTest, BrokenMeshFileLeavesTheSceneWithoutAMeshAndSaysWhy) {
    const std::string path = navtest::TempPath("broken.navmesh");
    {
        // The inner scope closes the stream, so the contents are on disk before loading begins.
        std::ofstream out(path, std::ios::binary);
        out << "SSNM but not really";
    }
    Engine fresh;
    NavWorld& w = fresh.activeScene().Service<NavWorld>();
    log::Capture capture;
    w.LoadInBackground(path);
    for (int i = 0; i < 20000 && w.loading(); ++i) {
        fresh.Frame(kFrame);
        if (w.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(w.loading());
    EXPECT_EQ(w.mesh(), nullptr);
    // The failure must name the file in the world's own error text as well as in the log.
    EXPECT_NE(w.error().find(path), std::string::npos) << w.error();
    EXPECT_TRUE(capture.Contains(path));
}

// The order of a level's start: its mesh may come before the walkers' scripts
// give their destinations or after (the first level's pedestrians wake before
// their district is switched on). Either way the agent walks there.
TEST(NavAgentOrder, WalksToItsDestinationWhicheverCameFirstTheMeshOrTheScript) {
    enum class Order {
        MeshFirst,
        DestinationFirst,
        DestinationBeforeBackgroundBake,
        NewMeshMidWalk
    };
    struct Case {
        const char* name;
        Order order;
    };
    const glm::vec3 from(-10, 0, -12), to(10, 0, -12);
    for (const Case& c : {Case{"mesh, then destination", Order::MeshFirst},
                          Case{"destination, then mesh", Order::DestinationFirst},
                          Case{"destination, then a bake in the background",
                               Order::DestinationBeforeBackgroundBake},
                          Case{"a new mesh while walking", Order::NewMeshMidWalk}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        NavWorld& w = engine.activeScene().Service<NavWorld>();
        GameObject& g = engine.activeScene().CreateObject("walker");
        g.transform().SetPosition(from);
        if (c.order == Order::MeshFirst || c.order == Order::NewMeshMidWalk)
            w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
        NavAgent& agent = g.AddComponent<NavAgent>();
        const bool taken = agent.SetDestination(to);
        EXPECT_EQ(taken, c.order == Order::MeshFirst || c.order == Order::NewMeshMidWalk);
        for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
        if (c.order == Order::DestinationFirst) {
            EXPECT_EQ(g.transform().position(), from) << "nothing to walk on yet";
            w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
        } else if (c.order == Order::DestinationBeforeBackgroundBake) {
            w.BakeInBackground(navtest::FloorWithHole(), navtest::TestSettings());
            for (int i = 0; i < 20000 && w.loading(); ++i) {
                engine.Frame(kFrame);
                if (w.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_FALSE(w.loading());
        } else if (c.order == Order::NewMeshMidWalk) {
            EXPECT_GT(g.transform().position().x, from.x + 0.5f) << "walking";
            w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
        }
        ASSERT_TRUE(agent.isOnNavMesh());
        EXPECT_TRUE(agent.hasPath());
        int frames = 0;
        while (frames < 20 * 60 && glm::distance(g.transform().position(), to) > 0.3f) {
            engine.Frame(kFrame);
            ++frames;
        }
        EXPECT_LE(glm::distance(g.transform().position(), to), 0.3f);
    }
    // A disabled agent forgets what it was given while waiting.
    Engine engine;
    NavWorld& w = engine.activeScene().Service<NavWorld>();
    GameObject& g = engine.activeScene().CreateObject("walker");
    g.transform().SetPosition(from);
    NavAgent& agent = g.AddComponent<NavAgent>();
    agent.SetDestination(to);
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    w.SetMesh(navtest::Bake(navtest::FloorWithHole()));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
}

}  // namespace
}  // namespace ss
