// The physics components in running scenes: events to behaviours, the
// object model's rules (activation, destruction, hierarchy) and the queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/particle_system.h"
#include "tests/engine/physics/physics_scene_fixture.h"

namespace ss {
namespace {

using test::PhysicsRecorder;

class PhysicsComponents : public testing::Test, public test::PhysicsScene {
  protected:
    // A shot flying along +z without gravity.
    GameObject& Shot(glm::vec3 position, float speed) {
        GameObject& shot = Ball("Shot", position);
        auto& rb = *shot.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.AddImpulse({0, 0, speed * rb.mass()});
        return shot;
    }
};

TEST_F(PhysicsComponents, ShotStrikesBoxBothHearBeginAndEnd) {
    GameObject& box = Wall("Box", {0, 1, 6}, {2, 2, 2});
    auto& boxEars = box.AddComponent<PhysicsRecorder>();
    GameObject& shot = Shot({0, 1, 0}, 20);
    auto& shotEars = shot.AddComponent<PhysicsRecorder>();
    Frames(30);
    ASSERT_EQ(boxEars.Count("enter"), 1u);
    ASSERT_EQ(shotEars.Count("enter"), 1u);
    EXPECT_EQ(boxEars.heard[0].other, "Shot");
    EXPECT_EQ(boxEars.heard[0].otherBody, "Shot");
    EXPECT_EQ(shotEars.heard[0].other, "Box");
    EXPECT_EQ(shotEars.heard[0].otherBody, "");  // a static box has no rigid body
    // The shot stopped at the box's face (z = 5), never inside it, and its
    // transform followed the body.
    EXPECT_GT(shot.transform().position().z, 4.4f);
    EXPECT_LT(shot.transform().position().z, 4.76f);

    // It bounced off a little or lies against the box; either way, with the
    // box moved away from code the touch has ended, once.
    box.transform().SetPosition({0, 10, 6});
    Frames(2);
    EXPECT_EQ(boxEars.Count("exit"), 1u);
    EXPECT_EQ(shotEars.Count("exit"), 1u);
}

TEST_F(PhysicsComponents, TriggerEntryReachesBothSidesOnce) {
    GameObject& gate = Wall("Gate", {0, 1, 5}, {4, 4, 1});
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& gateEars = gate.AddComponent<PhysicsRecorder>();
    GameObject& runner = Shot({0, 1, 0}, 10);
    auto& runnerEars = runner.AddComponent<PhysicsRecorder>();
    Frames(100);
    EXPECT_GT(runner.transform().position().z, 8.0f);  // passed through
    ASSERT_EQ(gateEars.heard.size(), 2u);
    EXPECT_EQ(gateEars.heard[0].what, "trigger");
    EXPECT_EQ(gateEars.heard[0].other, "Shot");
    EXPECT_EQ(gateEars.heard[1].what, "trigger exit");
    ASSERT_EQ(runnerEars.heard.size(), 2u);
    EXPECT_EQ(runnerEars.heard[0].other, "Gate");
    EXPECT_EQ(runnerEars.heard[1].what, "trigger exit");
}

// A robot-like body: rigid body on the root, a collider on a tagged child.
TEST_F(PhysicsComponents, ChildColliderReportsThroughTheAncestorsBody) {
    Floor();
    auto& floorEars = scene().Find("Floor")->AddComponent<PhysicsRecorder>();
    GameObject& robot = Object("Robot", {0, 3, 0});
    robot.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
    auto& robotEars = robot.AddComponent<PhysicsRecorder>();
    GameObject& leg = Object("Leg", {0, 2, 0}, &robot.transform());
    leg.SetTag("RobotEnemy");
    leg.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    auto& legEars = leg.AddComponent<PhysicsRecorder>();
    EXPECT_EQ(leg.GetComponent<BoxCollider>()->attachedRigidbody(),
              robot.GetComponent<Rigidbody>());
    Frames(100);
    // The leg (1 below the root, 2 tall) stands on the floor.
    EXPECT_NEAR(robot.transform().position().y, 2.0f, 0.05f);
    EXPECT_NEAR(leg.transform().position().y, 1.0f, 0.05f);
    ASSERT_EQ(floorEars.Count("enter"), 1u);
    EXPECT_EQ(floorEars.heard[0].other, "Leg");
    EXPECT_EQ(floorEars.heard[0].otherBody, "Robot");
    EXPECT_EQ(robotEars.Count("enter"), 1u);
    EXPECT_EQ(legEars.Count("enter"), 1u);
    EXPECT_EQ(robotEars.heard[0].other, "Floor");
}

TEST_F(PhysicsComponents, HandlerDestroyingTheOtherObjectAtOnce) {
    Floor();
    // Three balls land in one step; the floor's handler destroys each at
    // once: nothing more reaches a destroyed ball, nothing breaks.
    std::vector<PhysicsRecorder*> ears;
    for (int i = 0; i < 3; ++i) {
        GameObject& ball = Ball("Ball" + std::to_string(i), {i * 2.0f, 0.26f, 0});
        ears.push_back(&ball.AddComponent<PhysicsRecorder>());
    }
    auto& floorEars = scene().Find("Floor")->AddComponent<PhysicsRecorder>();
    floorEars.onEvent = [&](const std::string& what, GameObject& other) {
        if (what == "enter") engine.DestroyImmediate(other);
    };
    Frames(5);
    EXPECT_EQ(floorEars.Count("enter"), 3u);
    EXPECT_EQ(scene().Find("Ball0"), nullptr);
    EXPECT_EQ(scene().Find("Ball2"), nullptr);
    Frames(5);
    EXPECT_EQ(floorEars.Count("exit"), 0u);  // the other side is gone: no exit
}

TEST_F(PhysicsComponents, HandlerDestroyingItsOwnObjectAndDeferredDestroy) {
    Wall("Box", {0, 1, 3}, {2, 2, 2});
    GameObject& shot = Shot({0, 1, 0}, 20);
    auto& shotEars = shot.AddComponent<PhysicsRecorder>();
    int secondHeard = 0;
    shot.AddComponent<PhysicsRecorder>().onEvent = [&](const std::string&, GameObject&) {
        ++secondHeard;
    };
    // The first behaviour destroys its own object at once: the second
    // behaviour on it hears nothing after that.
    shotEars.onEvent = [&](const std::string&, GameObject&) { engine.DestroyImmediate(shot); };
    auto& boxEars = scene().Find("Box")->AddComponent<PhysicsRecorder>();
    Frames(20);
    EXPECT_EQ(scene().Find("Shot"), nullptr);
    EXPECT_EQ(secondHeard, 0);
    // The box either heard before the shot went, or not at all: never after.
    EXPECT_LE(boxEars.Count("enter"), 1u);

    // Deferred destruction: both sides hear the begin in the same step.
    GameObject& shot2 = Shot({4, 1, 0}, 20);
    auto& ears2 = shot2.AddComponent<PhysicsRecorder>();
    Wall("Box2", {4, 1, 3}, {2, 2, 2});
    auto& box2Ears = scene().Find("Box2")->AddComponent<PhysicsRecorder>();
    ears2.onEvent = [&](const std::string&, GameObject&) { engine.Destroy(shot2); };
    Frames(20);
    EXPECT_EQ(scene().Find("Shot"), nullptr);
    EXPECT_EQ(box2Ears.Count("enter"), 1u);
    EXPECT_EQ(box2Ears.Count("exit"), 0u);
}

TEST_F(PhysicsComponents, InactiveObjectsLeaveTheWorldAndComeBack) {
    GameObject& tank = Object("Tank", {0, 0, 0});
    tank.AddComponent<BoxCollider>();
    GameObject& turret = Object("Turret", {0, 1, 0}, &tank.transform());
    turret.AddComponent<SphereCollider>();
    auto& physics = this->physics();
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3).size(), 2u);
    tank.SetActive(false);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3).size(), 0u);
    tank.SetActive(true);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3).size(), 2u);
    // A switched-off collider is out too; its object stays.
    turret.GetComponent<SphereCollider>()->SetEnabled(false);
    const auto hits = physics.OverlapSphere({0, 0, 0}, 3);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), &tank);
}

TEST_F(PhysicsComponents, OverlapCountsAnObjectWithTwoCollidersTwice) {
    GameObject& tank = Object("Tank", {3, 0, 0});
    tank.SetTag("EnemyTank");
    tank.AddComponent<Rigidbody>().SetIsKinematic(true);
    tank.AddComponent<BoxCollider>();
    tank.AddComponent<BoxCollider>().SetCenter({0, 1.5f, 0});
    Object("Far", {50, 0, 0}).AddComponent<SphereCollider>();
    const auto hits = physics().OverlapSphere({0, 0, 0}, 20);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->gameObject(), &tank);
    EXPECT_EQ(&hits[1]->gameObject(), &tank);
    EXPECT_NE(hits[0], hits[1]);
}

TEST_F(PhysicsComponents, MovedTransformsMoveTheirBodies) {
    Floor();
    GameObject& crate = Ball("Crate", {0, 0.25f, 0});
    GameObject& post = Object("Post", {10, 3, 0});
    post.AddComponent<BoxCollider>();
    Frames(5);
    crate.transform().SetPosition({20, 0.25f, 0});
    post.transform().SetPosition({-10, 3, 0});
    Frames(2);
    EXPECT_NEAR(crate.transform().position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(crate.GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.5f);
    auto near = physics().OverlapSphere({-10, 3, 0}, 1);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), &post);
    EXPECT_TRUE(physics().OverlapSphere({10, 3, 0}, 1).empty());
}

TEST_F(PhysicsComponents, RigidBodyRemovedFromALivingObjectLeavesStaticColliders) {
    Floor();
    GameObject& soldier = Ball("Soldier", {0, 5, 0});
    Frames(10);
    const float y = soldier.transform().position().y;
    EXPECT_LT(y, 5.0f);
    engine.Destroy(*soldier.GetComponent<Rigidbody>());
    Frames(10);
    EXPECT_EQ(soldier.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NEAR(soldier.transform().position().y, y - 0.0f, 0.6f);  // stopped falling
    const float after = soldier.transform().position().y;
    Frames(10);
    EXPECT_FLOAT_EQ(soldier.transform().position().y, after);
    EXPECT_EQ(physics().OverlapSphere(soldier.transform().position(), 0.1f).size(), 1u);
}

TEST_F(PhysicsComponents, RigidBodyAddedAfterItsCollidersTakesThemOver) {
    Floor();
    GameObject& crate = Object("Crate", {0, 3, 0});
    crate.AddComponent<CapsuleCollider>().SetHeight(1.0f);  // static while alone
    GameObject& lid = Object("Lid", {0, 1, 0}, &crate.transform());
    lid.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    Frames(5);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f);
    auto& rb = crate.AddComponent<Rigidbody>();
    EXPECT_EQ(crate.GetComponent<CapsuleCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(lid.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    Frames(100);
    // It fell until the lid (2 below it, 0.2 thick) rested on the floor.
    EXPECT_NEAR(crate.transform().position().y, 2.1f, 0.05f);
    EXPECT_NEAR(lid.transform().position().y, 0.1f, 0.05f);
}

// A script that adds a box collider to its object when the object wakes, as
// the traffic car scripts do.
class AddsBoxOnAwake : public Behaviour {
  public:
    void Awake() override { gameObject().AddComponent<BoxCollider>(); }
};

TEST_F(PhysicsComponents, ColliderAddedWhenTheObjectWakesTakesPart) {
    GameObject& car = Object("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<AddsBoxOnAwake>();
    const auto hits = physics().OverlapSphere({0, 0, 0}, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->attachedRigidbody(), car.GetComponent<Rigidbody>());
}

TEST_F(PhysicsComponents, BoxColliderSwitchedOffOnAndMadeTriggerWhileRunning) {
    Floor();
    GameObject& croc = Object("Croc", {0, 1, 0});
    croc.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    GameObject& ball = Ball("Ball", {0, 2.3f, 0});
    auto& ears = ball.AddComponent<PhysicsRecorder>();
    Frames(30);
    EXPECT_NEAR(ball.transform().position().y, 2.25f, 0.05f);  // rests on the croc
    ASSERT_EQ(ears.Count("enter"), 1u);

    auto& box = *croc.GetComponent<BoxCollider>();
    box.SetEnabled(false);  // the charge switches it off
    Frames(5);
    EXPECT_LT(ball.transform().position().y, 2.2f);
    EXPECT_EQ(ears.Count("exit"), 1u);
    box.SetEnabled(true);
    box.SetIsTrigger(true);  // the car's delayed SetTrigger
    Frames(3);
    EXPECT_EQ(ears.Count("trigger"), 1u);
    Frames(60);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);  // fell through to the floor
}

TEST_F(PhysicsComponents, CharacterMoverWalksItsObject) {
    Floor();
    Wall("Wall", {5, 1, 0}, {1, 2, 10});
    GameObject& tiger = Object("Tiger", {0, 0.5f, 0});
    auto& mover = tiger.AddComponent<CharacterMover>();
    mover.SetCenter({0, 1, 0});
    // Re-place with the new centre.
    mover.SetEnabled(false);
    mover.SetEnabled(true);
    EXPECT_FALSE(mover.isGrounded());
    mover.Move({0, -2, 0});
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(tiger.transform().position().y, 0.0f, 0.05f);
    for (int i = 0; i < 40; ++i) {
        mover.Move({0.25f, -0.1f, 0});
        Frames(1);
    }
    EXPECT_NEAR(tiger.transform().position().x, 4.0f, 0.05f);  // wall face 4.5, radius 0.5
    // The leap moves the transform directly; the mover follows.
    tiger.transform().SetPosition({0, 0, 3});
    mover.Move({0, -0.1f, 0});
    EXPECT_NEAR(tiger.transform().position().z, 3.0f, 1e-3f);
    EXPECT_TRUE(mover.isGrounded());
}

TEST_F(PhysicsComponents, ParticleStrikesReachTheEmittersBehaviours) {
    GameObject& wall = Wall("Wall", {0, 0, 10}, {10, 10, 1});
    wall.SetTag("Enemy");
    GameObject& gun = Object("Gun", {0, 0, 0});
    gun.AddComponent<Rigidbody>().SetIsKinematic(true);
    gun.AddComponent<SphereCollider>();  // the emitter's own collider is passed through
    auto& ears = gun.AddComponent<PhysicsRecorder>();
    auto& ps = gun.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionRate = 50;
    ps.startSpeed = 20;
    ps.startLifetime = 5;
    ps.maxParticles = 8;
    ps.Play();
    Frames(3);
    ASSERT_GT(ps.particleCount(), 0);
    for (const Particle& p : ps.particles()) EXPECT_GT(p.position.z, 0.0f);
    Frames(50);
    ASSERT_GE(ears.Count("particle"), 10u);
    EXPECT_EQ(ears.heard[0].other, "Wall");
    EXPECT_LE(ps.particleCount(), 8);
    for (const Particle& p : ps.particles()) EXPECT_LT(p.position.z, 9.5f);
    ps.Stop();
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(PhysicsComponents, AStrikeTagReportsOnlyThatTagAndOtherCollidersStillStopParticles) {
    // A crate in the way stops every particle, unreported; once it is gone
    // the particles fly on to the wall behind and strike it.
    GameObject& crate = Wall("Crate", {0, 0, 5}, {10, 10, 1});
    GameObject& wall = Wall("Wall", {0, 0, 10}, {10, 10, 1});
    wall.SetTag("Enemy");
    GameObject& gun = Object("Gun", {0, 0, 0});
    auto& ears = gun.AddComponent<PhysicsRecorder>();
    auto& ps = gun.AddComponent<ParticleSystem>();
    ps.emissionRate = 50;
    ps.startSpeed = 20;
    ps.startLifetime = 5;
    ps.maxParticles = 8;
    ps.strikeTag = "Enemy";
    ps.playOnAwake = false;
    ps.Play();
    Frames(60);
    EXPECT_EQ(ears.Count("particle"), 0u);
    for (const Particle& p : ps.particles()) EXPECT_LT(p.position.z, 4.5f);
    crate.SetActive(false);
    Frames(60);
    ASSERT_GE(ears.Count("particle"), 10u);
    EXPECT_EQ(ears.heard[0].other, "Wall");
}

}  // namespace
}  // namespace ss
