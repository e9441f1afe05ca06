#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"
#include "game/combat/combat_damage.h"
#include "game/combat/missile_mover.h"
#include "game/combat/player_bullet_mover.h"
#include "game/level/game_manager.h"
#include "tests/game/combat/combat_test_helpers.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::CombatDamage;
using game::MissileMover;
using game::PlayerBulletMover;

constexpr double kStep = 1.0 / 60.0;

// A struck object: a root with an optional receiver, and the part that is
// struck under it (tagged and named as the case says).
struct Target {
    GameObject* root = nullptr;
    GameObject* part = nullptr;
};

// Only the part gets the tag; the root stays untagged, and the caller decides which of the two
// carries the receivers.
Target MakeTarget(Scene& s, const std::string& tag, const std::string& name = "Part") {
    Target t;
    t.root = &s.CreateObject("Root");
    t.part = &s.CreateObject(name, &t.root->transform());
    t.part->SetTag(tag);
    return t;
}

// Only the struck object is filled in; everything else in the contact keeps its default.
Collision Hit(GameObject& struck) {
    Collision c;
    c.gameObject = &struck;
    return c;
}

class Projectiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(StandInsRegistered()); }
    Engine engine;
    Scene& scene() { return engine.activeScene(); }
};

TEST_F(Projectiles, BulletContactReachesTheReceiverTheTagNames) {
    struct Case {
        const char* tag;
        bool receiverOnPart;  // else on the root (an ancestor)
        int expectRobot, expectCarNew, expectCar, expectTank, expectCivilian;
    };
    const Case cases[] = {
        {"Enemy", true, 1, 0, 0, 0, 0},
        {"Enemy", false, 0, 0, 0, 0, 0},  // only the struck object itself counts
        {"RobotEnemy", false, 1, 0, 0, 0, 0},
        {"RobotEnemy", true, 1, 0, 0, 0, 0},
        {"TrafficCar", true, 0, 1, 0, 0, 0},  // contact: the newer car script
        {"Car", true, 0, 0, 0, 0, 0},         // bullets leave "Car" alone
        {"EnemyTank", true, 0, 0, 0, 1, 0},
        {"Civilian", true, 0, 0, 0, 0, 1},
        {"Untagged", true, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.receiverOnPart ? " on the part" : " on the root"));
        Target t = MakeTarget(scene(), c.tag);
        // All five receivers sit on one object, so a bullet that picked the wrong one, or two,
        // would show up as an extra hit.
        GameObject& holder = c.receiverOnPart ? *t.part : *t.root;
        auto& robot = holder.AddComponent<EnemyRobotStandIn>();
        auto& carNew = holder.AddComponent<CarNewStandIn>();
        auto& car = holder.AddComponent<CarStandIn>();
        auto& tank = holder.AddComponent<TankStandIn>();
        auto& civ = holder.AddComponent<CivilianStandIn>();
        GameObject& bulletObject = scene().CreateObject("Bullet");
        auto& bullet = bulletObject.AddComponent<PlayerBulletMover>();
        bullet.Lifetime = 5;
        bullet.damage = 7.0f;
        // Taken before the contact: after the next frame the plain reference to the bullet object
        // may no longer be used, while this one just reads null.
        const Ref<GameObject> alive(&bulletObject);

        bullet.OnCollisionEnter(Hit(*t.part));
        // The repeat must add nothing: the bullet still exists until the frame runs, yet each
        // expected count stays at 0 or 1.
        bullet.OnCollisionEnter(Hit(*t.part));  // the same step's second contact
        EXPECT_EQ(static_cast<int>(robot.hits.size()), c.expectRobot);
        EXPECT_EQ(static_cast<int>(carNew.hits.size()), c.expectCarNew);
        EXPECT_EQ(static_cast<int>(car.hits.size()), c.expectCar);
        EXPECT_EQ(static_cast<int>(tank.hits.size()), c.expectTank);
        EXPECT_EQ(civ.notified, c.expectCivilian);
        // The older car script is left out because no row expects a hit on it.
        for (const auto* h : {&robot.hits, &carNew.hits, &tank.hits})
            for (float v : *h) EXPECT_EQ(v, 7.0f);
        engine.Frame(kStep);
        EXPECT_FALSE(alive.get()) << "the bullet ends at its first contact";
    }
}

TEST_F(Projectiles, RobotEnemyPartsDamageTheNearestAncestorWithTheReceiver) {
    // Root (receiver) -> Arm (receiver) -> Hand (no receiver) -> Finger, struck.
    GameObject& root = scene().CreateObject("Shooter");
    // The search upwards must pass Hand, stop at Arm and never reach this root, although it has a
    // receiver and the Enemy tag itself.
    root.SetTag("Enemy");
    auto& far = root.AddComponent<EnemyRobotStandIn>();
    GameObject& arm = scene().CreateObject("Arm", &root.transform());
    auto& near = arm.AddComponent<EnemyRobotStandIn>();
    GameObject& hand = scene().CreateObject("Hand", &arm.transform());
    GameObject& finger = scene().CreateObject("Finger", &hand.transform());
    finger.SetTag("RobotEnemy");

    GameObject& b = scene().CreateObject("Bullet");
    auto& bullet = b.AddComponent<PlayerBulletMover>();
    bullet.OnCollisionEnter(Hit(finger));
    ASSERT_EQ(near.hits.size(), 1u);
    EXPECT_EQ(near.hits[0], 10.0f) << "the default damage";
    EXPECT_TRUE(far.hits.empty());

    GameObject& m = scene().CreateObject("Missile");
    auto& missile = m.AddComponent<MissileMover>();
    missile.OnCollisionEnter(Hit(finger));
    ASSERT_EQ(near.hits.size(), 2u);
    EXPECT_EQ(near.hits[1], 1000.0f) << "a missile finishes a robot shooter";
}

TEST_F(Projectiles, ABulletInFlightStrikesARobotPartAndHurtsItsRoot) {
    GameObject& ground = scene().CreateObject("Ground");
    // Its top lies at height 0 (-0.5 plus half of 1), below the bullet at height 2 and the body's
    // underside at 0.5.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});

    GameObject& shooter = scene().CreateObject("Shooter");
    shooter.SetTag("Enemy");
    shooter.transform().SetPosition({0, 0, 20});
    auto& receiver = shooter.AddComponent<EnemyRobotStandIn>();
    GameObject& body = scene().CreateObject("Body", &shooter.transform());
    // The struck part has the tag and the collider but no receiver, so the damage has to climb to
    // the shooter.
    body.SetTag("RobotEnemy");
    body.transform().SetPosition({0, 2, 20});
    body.AddComponent<BoxCollider>().SetSize({3, 3, 3});

    GameObject& b = scene().CreateObject("Bullet");
    b.transform().SetPosition({0, 2, 0});
    auto& rb = b.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    b.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& bullet = b.AddComponent<PlayerBulletMover>();
    bullet.Lifetime = 3;
    bullet.damage = 12.0f;
    const Ref<GameObject> alive(&b);

    // At most 1 s of flight, a third of the bullet's lifetime, so only the contact can explain its
    // end. The near face of the box is at 20 - 1.5 = 18.5.
    for (int i = 0; i < 60 && alive.get(); ++i) engine.Frame(kStep);
    EXPECT_FALSE(alive.get()) << "gone at the contact, before its lifetime";
    ASSERT_EQ(receiver.hits.size(), 1u);
    EXPECT_EQ(receiver.hits[0], 12.0f);
}

TEST_F(Projectiles, ABulletThatStrikesNothingEndsAtItsLifetime) {
    GameObject& b = scene().CreateObject("Bullet");
    auto& rb = b.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    b.AddComponent<SphereCollider>().SetRadius(0.2f);
    b.AddComponent<PlayerBulletMover>().Lifetime = 1;
    const Ref<GameObject> alive(&b);
    // 55 frames are 0.92 s, just short of the 1 s lifetime; the ten more below make 1.08 s, just
    // past it.
    for (int i = 0; i < 55; ++i) engine.Frame(kStep);
    EXPECT_TRUE(alive.get());
    // Covering 40 units in that time takes more than 43 units a second from the script, as nothing
    // here sets a velocity.
    EXPECT_GT(b.transform().position().z, 40.0f) << "launched along its forward at Speed";
    for (int i = 0; i < 10; ++i) engine.Frame(kStep);
    EXPECT_FALSE(alive.get());
}

// A particle strike uses another table than a contact: Enemy reaches the zombie script and
// TrafficCar the older car script, where a contact reaches the robot's and the newer car's.
TEST_F(Projectiles, ParticleStrikesReachTheOlderReceiversAndAlwaysEndTheBullet) {
    struct Case {
        const char* tag;
        int zombie, car, carNew, tank;
    };
    for (const Case c : {Case{"Enemy", 1, 0, 0, 0}, Case{"TrafficCar", 0, 1, 0, 0},
                         Case{"EnemyTank", 0, 0, 0, 1}, Case{"Untagged", 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.tag);
        Target t = MakeTarget(scene(), c.tag);
        auto& zombie = t.part->AddComponent<ZombieStandIn>();
        auto& car = t.part->AddComponent<CarStandIn>();
        auto& carNew = t.part->AddComponent<CarNewStandIn>();
        auto& tank = t.part->AddComponent<TankStandIn>();
        GameObject& b = scene().CreateObject("Bullet");
        b.AddComponent<PlayerBulletMover>().OnParticleCollision(*t.part);
        // Can still be taken after the strike, because the bullet is only removed during the next
        // frame.
        const Ref<GameObject> alive(&b);
        EXPECT_EQ(static_cast<int>(zombie.hits.size()), c.zombie);
        EXPECT_EQ(static_cast<int>(car.hits.size()), c.car);
        EXPECT_EQ(static_cast<int>(carNew.hits.size()), c.carNew);
        EXPECT_EQ(static_cast<int>(tank.hits.size()), c.tank);
        engine.Frame(kStep);
        EXPECT_FALSE(alive.get());
    }
}

TEST_F(Projectiles, MissileContactAndTriggerTablesAndTheEffectLeftBehind) {
    // One template serves every row; each row waits until its copy has gone, so a count of 1 is
    // that row's own.
    GameObject& effect = scene().CreateTemplate("Boom");
    struct Case {
        const char* tag;
        bool trigger;
        int robot, car, carNew, tank, civilian;
    };
    // Unlike a bullet, a missile damages Car on contact and leaves TrafficCar alone.
    const Case cases[] = {
        {"Enemy", false, 1, 0, 0, 0, 0},      {"Car", false, 0, 1, 0, 0, 0},
        {"TrafficCar", false, 0, 0, 0, 0, 0}, {"EnemyTank", false, 0, 0, 0, 1, 0},
        {"Civilian", false, 0, 0, 0, 0, 1},   {"Enemy", true, 1, 0, 0, 0, 0},
        {"Car", true, 0, 1, 0, 0, 0},         {"EnemyTank", true, 0, 0, 0, 1, 0},
        {"Civilian", true, 0, 0, 0, 0, 0},  // a trigger entry leaves civilians alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " contact"));
        Target t = MakeTarget(scene(), c.tag);
        auto& robot = t.part->AddComponent<EnemyRobotStandIn>();
        auto& car = t.part->AddComponent<CarStandIn>();
        auto& carNew = t.part->AddComponent<CarNewStandIn>();
        auto& tank = t.part->AddComponent<TankStandIn>();
        auto& civ = t.part->AddComponent<CivilianStandIn>();
        auto& collider = t.part->AddComponent<BoxCollider>();
        GameObject& m = scene().CreateObject("Missile");
        // A position away from the origin, where the target stands, so an effect left at the
        // target would fail.
        m.transform().SetPosition({3, 4, 5});
        auto& missile = m.AddComponent<MissileMover>();
        // Cars take these 25, while robots take a fixed 1000 whatever is set here.
        missile.damage = 25.0f;
        missile.collisionEffect = &effect;
        const Ref<GameObject> alive(&m);
        if (c.trigger)
            missile.OnTriggerEnter(collider);
        else
            missile.OnCollisionEnter(Hit(*t.part));
        EXPECT_EQ(static_cast<int>(robot.hits.size()), c.robot);
        if (!robot.hits.empty()) {
            EXPECT_EQ(robot.hits[0], 1000.0f);
        }
        EXPECT_EQ(static_cast<int>(car.hits.size()), c.car);
        if (!car.hits.empty()) {
            EXPECT_EQ(car.hits[0], 25.0f);
        }
        EXPECT_EQ(static_cast<int>(carNew.hits.size()), c.carNew);
        EXPECT_EQ(static_cast<int>(tank.hits.size()), c.tank);
        EXPECT_EQ(civ.notified, c.civilian);

        int booms = 0;
        scene().ForEachObject([&](GameObject& g) {
            if (g.name() == "Boom" && g.activeInHierarchy()) {
                ++booms;
                EXPECT_EQ(g.transform().position(), glm::vec3(3, 4, 5));
            }
        });
        EXPECT_EQ(booms, 1) << "the effect shows where the missile ended";
        engine.Frame(kStep);
        EXPECT_FALSE(alive.get());
        // With the frame above this makes 62 frames, or 1.03 s, just past the effect's second.
        for (int i = 0; i < 61; ++i) engine.Frame(kStep);
        booms = 0;
        scene().ForEachObject(
            [&](GameObject& g) { booms += g.name() == "Boom" && g.activeInHierarchy(); });
        EXPECT_EQ(booms, 0) << "and is gone 1 s later";
    }
}

TEST_F(Projectiles, AMissileContactPushesATankAlongItsFlightButATriggerEntryDoesNot) {
    for (bool trigger : {false, true}) {
        GameObject& tankObject = scene().CreateObject("Tank");
        tankObject.SetTag("EnemyTank");
        // Nothing is near at height 50 and gravity is off, so the velocity read below comes from
        // the missile alone.
        tankObject.transform().SetPosition({0, 50, 0});
        auto& rb = tankObject.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetMass(5.0f);
        auto& box = tankObject.AddComponent<BoxCollider>();
        tankObject.AddComponent<TankStandIn>();
        engine.Frame(kStep);  // the body joins the world
        GameObject& m = scene().CreateObject("Missile");
        // A yaw of 90 degrees turns the forward from +Z to +X, so a push along world Z would fail
        // the check on z.
        m.transform().SetEulerAngles({0, 90, 0});  // flying along +X
        auto& missile = m.AddComponent<MissileMover>();
        if (trigger)
            missile.OnTriggerEnter(box);
        else
            missile.OnCollisionEnter(Hit(tankObject));
        const glm::vec3 v = rb.velocity();
        if (trigger) {
            EXPECT_LT(glm::length(v), 1e-4f);
        } else {
            // An impulse of 15 on a mass of 5 gives 3 units a second.
            EXPECT_NEAR(v.x, 15.0f / 5.0f, 1e-3f);
            EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        }
        // Removed at once, since the next pass puts its tank in the very same place and the two
        // bodies would overlap.
        engine.DestroyImmediate(tankObject);
    }
}

TEST(ProjectilesAndThePlayer, ABulletCostsThePlayerEnemyDamageAndAMissileItsDamage) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    auto& gm = t.gm();
    const float before = gm.playerHealth;
    GameObject& robot = t.Object("/Players/Robot");
    GameObject& b = t.engine().activeScene().CreateObject("Bullet");
    b.AddComponent<PlayerBulletMover>().OnCollisionEnter(Hit(robot));
    EXPECT_FLOAT_EQ(gm.playerHealth, before - 0.5f);
    GameObject& m = t.engine().activeScene().CreateObject("Missile");
    auto& missile = m.AddComponent<MissileMover>();
    missile.damage = 12.0f;
    missile.OnCollisionEnter(Hit(robot));
    EXPECT_FLOAT_EQ(gm.playerHealth, before - 12.5f);
}

class HitVolume : public Projectiles {};

TEST_F(HitVolume, AcceptsOneEnemyASecondAndIgnoresRobotPartsMeanwhile) {
    GameObject& fist = scene().CreateObject("Fist");
    auto& volume = fist.AddComponent<CombatDamage>();
    volume.damage = 20.0f;
    Target a = MakeTarget(scene(), "Enemy");
    auto& first = a.part->AddComponent<EnemyRobotStandIn>();
    auto& colA = a.part->AddComponent<BoxCollider>();
    Target b = MakeTarget(scene(), "Enemy");
    auto& second = b.part->AddComponent<EnemyRobotStandIn>();
    auto& colB = b.part->AddComponent<BoxCollider>();
    Target r = MakeTarget(scene(), "RobotEnemy");
    auto& robot = r.root->AddComponent<EnemyRobotStandIn>();
    auto& colR = r.part->AddComponent<BoxCollider>();

    // The first enemy starts the block, so the other two must be refused: no frame runs in
    // between.
    volume.OnTriggerEnter(colA);
    volume.OnTriggerEnter(colB);
    volume.OnTriggerEnter(colR);
    EXPECT_EQ(first.hits, std::vector<float>{20.0f});
    EXPECT_TRUE(second.hits.empty());
    EXPECT_TRUE(robot.hits.empty()) << "blocked within the second as well";

    // 62 frames are 1.03 s, just past the one-second block.
    for (int i = 0; i < 62; ++i) engine.Frame(kStep);
    EXPECT_FALSE(volume.hit) << "DelayHit cleared the block";
    // Two entries in a row both count, and the enemy after them is accepted too; either would fail
    // if a robot part had started the block.
    volume.OnTriggerEnter(colR);
    volume.OnTriggerEnter(colR);
    EXPECT_EQ(robot.hits.size(), 2u) << "robot parts do not start the block";
    volume.OnTriggerEnter(colB);
    EXPECT_EQ(second.hits.size(), 1u);
}

TEST_F(HitVolume, ACarSensorThatIsAlsoTheCarTakesTwoHitsAndContactsLogTheCarLines) {
    GameObject& fist = scene().CreateObject("Fist");
    auto& volume = fist.AddComponent<CombatDamage>();
    volume.damage = 5.0f;
    // The part matches twice, by its name as the sensor and by its tag as the car, so a single
    // entry deals 5 two times.
    Target car = MakeTarget(scene(), "TrafficCar", "Player Sensor");
    auto& carNew = car.part->AddComponent<CarNewStandIn>();
    auto& col = car.part->AddComponent<BoxCollider>();
    volume.hit = true;  // the enemy block does not hold cars back
    volume.OnTriggerEnter(col);
    EXPECT_EQ(carNew.hits, (std::vector<float>{5.0f, 5.0f}));

    // Starts after the trigger entry, so the lines it finds come from the contact, which adds two
    // more hits for 4 in all.
    log::Capture capture;
    volume.OnCollisionEnter(Hit(*car.part));
    EXPECT_EQ(carNew.hits.size(), 4u);
    EXPECT_TRUE(capture.Contains("TT"));
    EXPECT_TRUE(capture.Contains("TT1"));
}

TEST_F(HitVolume, TanksCiviliansAndBoxesTakeTheFirstMatchingRow) {
    GameObject& fist = scene().CreateObject("Fist");
    fist.transform().SetEulerAngles({0, 0, 0});
    auto& volume = fist.AddComponent<CombatDamage>();
    volume.damage = 9.0f;
    Target tank = MakeTarget(scene(), "EnemyTank");
    auto& tankIn = tank.part->AddComponent<TankStandIn>();
    volume.OnTriggerEnter(tank.part->AddComponent<BoxCollider>());
    EXPECT_EQ(tankIn.hits, std::vector<float>{9.0f});
    Target civ = MakeTarget(scene(), "Civilian");
    auto& civIn = civ.part->AddComponent<CivilianStandIn>();
    // Tank and civilian enter without a frame in between and both are accepted, so a tank hit does
    // not block what follows.
    volume.OnTriggerEnter(civ.part->AddComponent<BoxCollider>());
    EXPECT_EQ(civIn.notified, 1);

    GameObject& box = scene().CreateObject("Crate");
    box.SetTag("Box");
    box.transform().SetPosition({0, 30, 0});
    auto& rb = box.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& col = box.AddComponent<BoxCollider>();
    // Lets the crate's body join the world before it is pushed; without gravity it is still at
    // rest afterwards.
    engine.Frame(kStep);
    volume.OnTriggerEnter(col);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-3f) << "pushed with 1 along the volume's forward";
}

}  // namespace
}  // namespace ss::test
