#include "game/combat/enemy_robot_shooter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_missile_mover.h"
#include "game/combat/enemy_robot_mover.h"
#include "game/combat/missile_mover.h"
#include "game/combat/way_points.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyFireGroundedRobot;
using game::EnemyRobotMover;
using game::EnemyRobotShooter;

// Plain pointers into the scene, owning nothing. They dangle once the robot is destroyed, so a
// test that kills it must keep what it needs beforehand.
struct Robot {
    GameObject* root = nullptr;
    EnemyRobotShooter* shooter = nullptr;
    EnemyFireGroundedRobot* health = nullptr;
    EnemyRobotMover* mover = nullptr;
    Animator* anim = nullptr;
    NavAgent* agent = nullptr;
    SphereCollider* sphere = nullptr;
    MiniMapMarker* marker = nullptr;
    GameObject* part = nullptr;
};

class RobotShooter : public ::testing::Test {
  protected:
    // A robot shooter as the template builds one, woken at `at`.
    Robot Make(glm::vec3 at, bool walker, int spawnIndex = 2) {
        Scene& s = level.scene();
        Robot r;
        r.root = &s.CreateObject("RobotShooter");
        // Kept inactive while it is built, so no component wakes before the references between
        // them are set. Activating it at the end wakes them together.
        r.root->SetActive(false);
        r.root->SetTag("Enemy");
        r.root->transform().SetPosition(at);
        r.part = &s.CreateObject("Torso", &r.root->transform());
        r.part->SetTag("RobotEnemy");
        GameObject& muzzle = s.CreateObject("Muzzle", &r.root->transform());
        // A world position, so the offset from the robot is added by hand: 3 up and 1 forward.
        muzzle.transform().SetPosition(at + glm::vec3(0, 3, 1));
        r.sphere = &r.root->AddComponent<SphereCollider>();
        r.sphere->SetIsTrigger(true);
        r.sphere->SetRadius(40.0f);
        r.agent = &r.root->AddComponent<NavAgent>();
        r.anim = &r.root->AddComponent<Animator>();
        r.marker = &r.root->AddComponent<MiniMapMarker>();
        r.root->AddComponent<game::SpawnLocation>().SetIndex(spawnIndex);
        auto& points = r.root->AddComponent<game::WayPoints>();
        r.mover = &r.root->AddComponent<EnemyRobotMover>();
        r.mover->animator = r.anim;
        r.mover->maxIdleAnim = 3;
        r.shooter = &r.root->AddComponent<EnemyRobotShooter>();
        r.health = &r.root->AddComponent<EnemyFireGroundedRobot>();
        r.shooter->wayPoint = &points;
        r.shooter->bulletParticle = shot;
        r.shooter->bulletSpawnPoint = &muzzle.transform();
        r.shooter->bulletSpeed = 50.0f;
        r.shooter->isWalker = walker;
        r.shooter->agent = r.agent;
        r.shooter->eRM = r.mover;
        r.shooter->eFG = r.health;
        r.health->enemyHealth = 100.0f;
        r.health->destroyPoints = 25;
        r.health->blast = blast;
        r.health->destroyedEnemy = wreck;
        // The health and the shooter refer to each other: the shooter gets the health above, and
        // the health gets the shooter here. Both links must be set before the robot wakes.
        r.health->eRS = r.shooter;
        r.health->healthSlider = slider;
        r.health->mainCanvas = canvas;
        r.root->SetActive(true);
        // Runs the start calls now, so the patrol points are already filled when Make() returns
        // and a test can read them without advancing time.
        level.engine.RunPendingStarts();
        return r;
    }

    // Calls the handler directly instead of moving bodies into contact, so it works at any
    // distance and even when the robot's sphere is disabled. The collider serves to tell the robot
    // which object it met, and one is added if the form has none.
    void Detect(Robot& r, GameObject& form) {
        SphereCollider& c = form.GetComponent<SphereCollider>()
                                ? *form.GetComponent<SphereCollider>()
                                : form.AddComponent<SphereCollider>();
        r.shooter->OnTriggerEnter(c);
    }

    // Spawned copies keep their template's name, so this counts the live copies. Templates
    // themselves are not counted: a test that has spawned nothing gets 0.
    int Count(const char* name) {
        int n = 0;
        level.scene().ForEachObject([&](GameObject& g) {
            if (g.name() == name && g.activeInHierarchy()) ++n;
        });
        return n;
    }

    void SetUp() override {
        Scene& s = level.scene();
        shot = &s.CreateTemplate("Shot");
        shot->AddComponent<Rigidbody>().SetUseGravity(false);
        shot->AddComponent<SphereCollider>();
        // The missile's own speed is zero, so the velocity a test reads reflects the 50 given at
        // launch.
        shot->AddComponent<game::EnemyMissileMover>().Speed = 0.0f;
        blast = &s.CreateTemplate("Blast");
        wreck = &s.CreateTemplate("Wreck");
        GameObject& bar = s.CreateObject("Bar");
        slider = &bar.AddComponent<Slider>();
        // Matches the robot's full health of 100, so the 60 left after a hit of 40 fits the range
        // and is shown unclamped.
        slider->SetMaxValue(100.0f);
        canvas = &bar;
    }

    EnemyLevel level;
    GameObject* shot = nullptr;
    GameObject* blast = nullptr;
    GameObject* wreck = nullptr;
    Slider* slider = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(RobotShooter, FillsItsPatrolFromTheSpawnPointsAndPatrolsOnlyAsAWalker) {
    Robot stander = Make({100, 0, 100}, false);
    Robot walker = Make({5, 0, 0}, true);
    auto* points = walker.shooter->wayPoint.get();
    // Asserted, not just expected, because the loop below indexes four entries.
    ASSERT_EQ(points->wP.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(points->wP[i].get(), level.spawnPoints->GetChild(i));

    level.Advance(1.05);  // the first tick
    EXPECT_FALSE(stander.anim->GetBool("StartWalk"));
    EXPECT_FALSE(stander.agent->hasPath());
    // The walker stood within 30 of point 0: it picked another point at once.
    EXPECT_TRUE(walker.anim->GetBool("StartWalk"));
    EXPECT_FLOAT_EQ(walker.agent->speed(), 2.5f);
    EXPECT_FLOAT_EQ(walker.agent->acceleration(), 8.0f);
    EXPECT_NE(walker.shooter->patrolIndex(), 0);
    const glm::vec3 goal = points->wP[walker.shooter->patrolIndex()]->position();
    EXPECT_LT(glm::distance(walker.agent->destination(), goal), 1.0f);

    // It walks there; a point reached is left for another.
    const glm::vec3 start = walker.root->transform().position();
    level.Advance(3.0);
    // At 2.5 a second it could cover 7.5 in this time. Asking for more than 3 leaves room for
    // speeding up and turning.
    EXPECT_GT(glm::distance(walker.root->transform().position(), start), 3.0f);
    EXPECT_FALSE(walker.anim->GetBool("Shoot"));
}

TEST_F(RobotShooter, ANewPatrolPointIsAlwaysAnotherOne) {
    Robot walker = Make({0, 0, 0}, true);
    // The choice is random, so one round proves little. If four points were drawn evenly with
    // repeats allowed, 50 rounds without a repeat would happen less than once in a million runs.
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const int before = walker.shooter->patrolIndex();
        // Standing on the current point makes it count as reached, so the direct call below must
        // choose again.
        walker.root->transform().SetPosition(walker.shooter->wayPoint->wP[before]->position());
        walker.shooter->WalkingWayPoints();
        EXPECT_NE(walker.shooter->patrolIndex(), before);
    }
}

TEST_F(RobotShooter, DetectionTakesTheAimSlotOfTheFormAndHappensOnce) {
    struct Case {
        const char* name;
        int slot;
    };
    const Case cases[] = {{"PlayerCar", 0}, {"Robot", 4}, {"Tiger", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new robot for each form, since a detection switches the sphere off and fixes the
        // target. No time passes in this test, so the robots sharing this spot do not act.
        Robot r = Make({0, 0, -50}, false);
        GameObject& form = level.MakeForm(c.name, {0, 0, -90});
        Detect(r, form);
        EXPECT_TRUE(r.shooter->isTarget);
        EXPECT_TRUE(r.shooter->isWalker);
        EXPECT_EQ(r.shooter->playerTarget.get(), form.transform().GetChild(c.slot));
        EXPECT_FALSE(r.sphere->enabled());
    }
    // Anything else takes the alternative target, when there is one.
    Robot r = Make({0, 0, -50}, false);
    GameObject& thing = level.scene().CreateObject("Crate");
    Detect(r, thing);
    EXPECT_FALSE(r.shooter->isTarget);
    r.shooter->targetOther = &thing.transform();
    Detect(r, thing);
    EXPECT_TRUE(r.shooter->isTarget);
    EXPECT_EQ(r.shooter->playerTarget.get(), &thing.transform());
    // The alternative target leaves the sphere on, unlike a known form, so the robot can still
    // notice a player form later.
    EXPECT_TRUE(r.sphere->enabled());
}

TEST_F(RobotShooter, TheTargetFollowsTheActiveFormAndAnUnknownFormKeepsTheLast) {
    Robot r = Make({0, 0, 0}, false);
    Detect(r, *level.player);
    GameObject& car = level.MakeForm("PlayerCar", {10, 0, 10});
    GameObject& rhino = level.MakeForm("Rhino", {20, 0, 10});
    GameObject& other = level.MakeForm("Croc", {30, 0, 10});
    // The target is looked up again from the manager's active form, and a single frame is enough:
    // it does not wait for the next tick.
    level.gm->activePlayer = &car;
    level.Advance(1.0 / 60.0);
    EXPECT_EQ(r.shooter->playerTarget.get(), car.transform().GetChild(0));
    level.gm->activePlayer = &rhino;
    level.Advance(1.0 / 60.0);
    EXPECT_EQ(r.shooter->playerTarget.get(), rhino.transform().GetChild(4));
    level.gm->activePlayer = &other;
    level.Advance(1.0 / 60.0);
    EXPECT_EQ(r.shooter->playerTarget.get(), rhino.transform().GetChild(4));
}

TEST_F(RobotShooter, ChasesBeyondThirtyAndStandsAndShootsWithin) {
    Robot r = Make({0, 0, 0}, false);
    level.player->transform().SetPosition({0, 0, 31});
    // The aim points are placed by hand at the same spot as the player, so the distance is 31
    // whichever of them the robot measures to.
    for (int i = 0; i < 5; ++i) level.player->transform().GetChild(i)->SetPosition({0, 0, 31});
    Detect(r, *level.player);
    level.Advance(1.05);
    EXPECT_TRUE(r.anim->GetBool("StartWalk"));
    EXPECT_FALSE(r.anim->GetBool("Shoot"));
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Move"), 1.0f);
    EXPECT_FLOAT_EQ(r.agent->speed(), 10.0f);
    EXPECT_FALSE(r.agent->isStopped());
    EXPECT_LT(glm::distance(r.agent->destination(), glm::vec3(0, 0, 31)), 1.0f);

    // Nearer than 30: the switch shows at the next tick.
    r.agent->SetEnabled(false);
    r.agent->SetEnabled(true);
    // At z 2 the target is 29 away, just inside the limit of 30. The rotation below turns the
    // robot about 86 degrees aside, so facing the target afterwards proves that it turned.
    r.root->transform().SetPosition({0, 0, 2});
    r.root->transform().SetRotation(glm::quat(glm::vec3(0, 1.5f, 0)));
    level.Advance(1.0);
    EXPECT_FALSE(r.anim->GetBool("StartWalk"));
    EXPECT_TRUE(r.anim->GetBool("Shoot"));
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Move"), 0.0f);
    EXPECT_TRUE(r.agent->isStopped());
    EXPECT_FLOAT_EQ(r.agent->acceleration(), 100.0f);
    EXPECT_GT(glm::dot(r.root->transform().forward(), glm::vec3(0, 0, 1)), 0.99f);

    // The shooting animation fires: a shot at the muzzle along its forward.
    r.shooter->EnemyShoot();
    level.Advance(1.0 / 60.0);
    ASSERT_EQ(Count("Shot"), 1);
    level.scene().ForEachObject([&](GameObject& g) {
        if (g.name() != "Shot" || !g.activeInHierarchy()) return;
        EXPECT_GT(glm::dot(g.GetComponent<Rigidbody>()->velocity(),
                           r.shooter->bulletSpawnPoint->forward()),
                  45.0f);
    });

    // An electrocuted robot holds fire; a finished level ends every tick
    // without shooting.
    r.anim->SetBool("Electricuted", true);
    level.Advance(1.0);
    EXPECT_FALSE(r.anim->GetBool("Shoot"));
    // Cleared before the level is ended, so that the finished level alone is left to hold its
    // fire.
    r.anim->SetBool("Electricuted", false);
    level.gm->gameOver = true;
    level.Advance(1.0);
    EXPECT_FALSE(r.anim->GetBool("Shoot"));
}

TEST_F(RobotShooter, WithoutANavigationAgentItNeverAttacks) {
    Robot r = Make({0, 0, 0}, true);
    r.shooter->agent = nullptr;
    Detect(r, *level.player);
    level.Advance(5.0);
    EXPECT_FALSE(r.anim->GetBool("Shoot"));
    EXPECT_FALSE(r.anim->GetBool("StartWalk"));
}

TEST_F(RobotShooter, HitsBeforeDetectionDoNothing) {
    Robot r = Make({0, 0, 0}, false);
    // Read after Make(), because waking a robot already raises the count by one.
    const int num = level.gm->num;
    // A missile's 1000 damage on the robot's root before it has seen anyone.
    r.health->ReduceEnemyHealth(1000.0f);
    level.Advance(0.1);
    EXPECT_FLOAT_EQ(r.health->enemyHealth, 100.0f);
    EXPECT_FALSE(r.health->dead());
    EXPECT_EQ(level.gm->num, num);
    EXPECT_EQ(level.ui->currentPoints, 0);
    EXPECT_EQ(Count("Blast"), 0);
}

TEST_F(RobotShooter, DiesWithBlastWreckKillReportAndReplacement) {
    const int before = level.gm->num;
    Robot r = Make({0, 0, 0}, false, 3);
    EXPECT_EQ(level.gm->num, before + 1);  // counted when it woke
    Detect(r, *level.player);
    r.health->ReduceEnemyHealth(40.0f);
    EXPECT_FLOAT_EQ(r.health->enemyHealth, 60.0f);
    EXPECT_FLOAT_EQ(slider->value(), 60.0f);
    EXPECT_EQ(Count("Blast"), 0);

    Ref<GameObject> root = r.root;
    const glm::vec3 at = r.root->transform().position();
    r.health->ReduceEnemyHealth(60.0f);
    // Before the frame ends: the kill is reported and the look of death set.
    EXPECT_TRUE(r.health->dead());
    EXPECT_EQ(level.ui->currentPoints, 25);
    EXPECT_TRUE(r.marker->removed);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(r.root->transform().parent(), nullptr);
    EXPECT_EQ(r.anim->TriggerCount("Dead"), 1);
    EXPECT_FALSE(r.mover->enabled());
    EXPECT_FALSE(r.agent->enabled());
    EXPECT_EQ(level.gm->num, before);
    // A second lethal hit in the same frame: only another blast.
    r.health->ReduceEnemyHealth(10.0f);
    EXPECT_EQ(level.ui->currentPoints, 25);
    EXPECT_EQ(level.gm->num, before);

    level.Advance(1.0 / 60.0);
    EXPECT_FALSE(root);
    EXPECT_EQ(Count("Blast"), 2);
    EXPECT_EQ(Count("Wreck"), 1);
    bool blastAbove = false;
    level.scene().ForEachObject([&](GameObject& g) {
        if (g.name() == "Blast" && g.activeInHierarchy())
            blastAbove =
                glm::distance(g.transform().position(), at + glm::vec3(0, 3.5f, 0)) < 1e-3f;
    });
    EXPECT_TRUE(blastAbove);

    // The level manager replaces the kill at the robot's own spawn point.
    level.Advance(7.1);
    EXPECT_EQ(level.ReplacementIndices(), std::vector<int>{3});
}

TEST_F(RobotShooter, TheFallFromTheAnimationKillsADetectedRobot) {
    Robot r = Make({0, 0, 0}, false);
    auto& body = r.root->AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    r.shooter->rgb = &body;
    Detect(r, *level.player);
    // Health is still full here, so the fall alone must kill. It also frees the body from
    // kinematic control, so physics can move it.
    r.shooter->DisableThings();
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(r.health->dead());
    EXPECT_EQ(level.ui->currentPoints, 25);
}

TEST_F(RobotShooter, TheIdleBlendDriftsToTheNewPoseThenHolds) {
    Robot r = Make({0, 0, 0}, false);
    r.anim->SetFloat("Idle", 0.0f);
    level.Advance(8.05);  // pose 0 held; the next pose is drawn
    int target = r.mover->pose();
    // Pose 0 is where the blend already stands, so it would show no drift. With three equally
    // likely poses, eleven draws of 0 in a row would happen about once in 177,000 runs.
    for (int attempt = 0; target == 0 && attempt < 10; ++attempt) {
        level.Advance(8.0);
        target = r.mover->pose();
    }
    ASSERT_NE(target, 0) << "three poses, ten draws";
    const float start = r.anim->GetFloat("Idle");
    level.Advance(10.0 / 60.0);
    // Ten frames move the blend by 0.1, so a frame adds about 0.01. The difference is compared
    // because a few frames may have passed before start was read.
    EXPECT_NEAR(r.anim->GetFloat("Idle") - start, 0.1f, 0.015f);
    // Reaching pose 2 takes about 200 frames at that rate and this gives 240. With the waits
    // around it, about 6.2 seconds pass after the draw, less than the 8 until the next one, so the
    // target cannot change meanwhile.
    level.Advance(4.0);  // at most 300 frames to climb
    const float reached = r.anim->GetFloat("Idle");
    EXPECT_EQ(static_cast<int>(reached), target);
    level.Advance(2.0);
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Idle"), reached);
}

}  // namespace
}  // namespace ss::test
