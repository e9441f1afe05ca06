// Robot shooters in the shipped gameplay scene: on the district's baked
// navigation mesh they patrol between the spawn points, find the robot when
// it comes near, chase it and stand and shoot.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_robot_mover.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/level/game_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyRobotShooter;

std::vector<EnemyRobotShooter*> Shooters(GameplayTest& t) {
    std::vector<EnemyRobotShooter*> out;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        if (auto* s = g.GetComponent<EnemyRobotShooter>()) out.push_back(s);
    });
    return out;
}

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST(RobotShooterInPlay, PatrolsTheStreetsThenFindsChasesAndShootsTheRobot) {
    GameplayTest t;
    t.engine().random().Seed(3);  // a first wave with two robot shooters
    ASSERT_TRUE(t.Play(1));       // level 2, the harbour
    NavWorld& nav = t.engine().activeScene().Service<NavWorld>();
    ASSERT_NE(nav.mesh(), nullptr) << "the baked mesh is in place as the level starts";
    EXPECT_FALSE(nav.loading());
    t.gm().playerHealth = 1000;  // outlives the tanks of the wave
    // Out of every shooter's way while they patrol: a crossing far from the
    // spawn points.
    Transform& robot = t.gm().robotPlayer->transform();
    robot.SetPosition({-120, 0, 120});

    t.Advance(3.1);
    std::vector<EnemyRobotShooter*> shooters = Shooters(t);
    ASSERT_EQ(shooters.size(), 2u);
    std::vector<glm::vec3> spawned;
    for (EnemyRobotShooter* s : shooters) {
        ASSERT_TRUE(s->agent->isOnNavMesh());
        spawned.push_back(s->transform().position());
    }

    // Patrol: at walking pace along the mesh, away from the spawn point.
    t.Advance(12.0);
    for (size_t i = 0; i < shooters.size(); ++i) {
        SCOPED_TRACE(i);
        EnemyRobotShooter& s = *shooters[i];
        EXPECT_FALSE(s.isTarget);
        EXPECT_TRUE(s.agent->isOnNavMesh());
        const float walked = Flat(s.transform().position(), spawned[i]);
        EXPECT_GT(walked, 10.0f);
        EXPECT_LT(walked, 2.5f * 12.0f + 1.0f) << "no faster than the patrol speed";
        EXPECT_TRUE(s.eRM->animator->GetBool("StartWalk"));
    }

    // The robot stands 38 m from the first shooter, inside its 40 m
    // detection sphere, on a point of the mesh (a street, not a roof).
    EnemyRobotShooter& hunter = *shooters[0];
    const glm::vec3 at = hunter.transform().position();
    NavQuery query(*nav.mesh());
    bool placed = false;
    for (glm::vec3 dir :
         {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        const glm::vec3 spot = at + 38.0f * dir;
        glm::vec3 onMesh;
        if (std::abs(spot.x) < 140 && std::abs(spot.z) < 120 &&
            query.FindNearest(spot, {0.5f, 1.0f, 0.5f}, &onMesh)) {
            robot.SetPosition({onMesh.x, 0, onMesh.z});
            placed = true;
            break;
        }
    }
    ASSERT_TRUE(placed);
    t.Advance(0.5);
    EXPECT_TRUE(hunter.isTarget) << "the robot entered the detection sphere";
    ASSERT_TRUE(hunter.playerTarget);
    EXPECT_EQ(hunter.playerTarget.get(), robot.GetChild(4)) << "aims at the robot's child 4";

    // Chase beyond 30 m at speed 10, then stand and shoot within it.
    bool chased = false, shot = false;
    for (int tick = 0; tick < 8 && !shot; ++tick) {
        t.Advance(1.0);
        const float d = glm::distance(hunter.transform().position(), robot.position());
        if (hunter.agent->speed() == 10.0f && d > 30.0f) chased = true;
        shot = hunter.eRM->animator->GetBool("Shoot");
        if (shot) {
            EXPECT_LT(d, 30.5f);
        }
    }
    EXPECT_TRUE(chased);
    ASSERT_TRUE(shot);
    // Its shots fly at the robot. (Whether they land is the muzzle's height
    // against the robot's figure: the aim of a robot shooter.)
    int towards = 0;
    for (int frame = 0; frame < 3 * 60 && towards == 0; ++frame) {
        t.Frames(1);
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (!g.activeInHierarchy() || g.name() != "EnemyShot") return;
            const Rigidbody* body = g.GetComponent<Rigidbody>();
            const glm::vec3 v = body ? body->velocity() : glm::vec3(0);
            const glm::vec3 to = robot.position() - g.transform().position();
            if (glm::length(v) > 50.0f && glm::dot(glm::normalize(glm::vec2(v.x, v.z)),
                                                   glm::normalize(glm::vec2(to.x, to.z))) > 0.95f)
                ++towards;
        });
    }
    EXPECT_GT(towards, 0);
}

// The shots come from the shooting clip's EnemyShoot event: one per 0.8 s
// pass, the first 0.4 s after the robot stands to shoot, with the cannon's
// flash; none once "Shoot" is let go.
TEST(RobotShooterInPlay, TheShootingClipFiresOneShotAPassWhileShootHolds) {
    GameplayTest t;
    t.engine().random().Seed(3);
    ASSERT_TRUE(t.Play(1));
    t.gm().robotPlayer->transform().SetPosition({-120, 0, 120});  // undetected
    t.Advance(3.1);
    std::vector<EnemyRobotShooter*> shooters = Shooters(t);
    ASSERT_FALSE(shooters.empty());
    EnemyRobotShooter& s = *shooters[0];
    s.agent = nullptr;  // its ticks leave "Shoot" to the test
    Transform* muzzle = s.bulletSpawnPoint.get();
    ASSERT_NE(muzzle, nullptr);
    GameObject* flash = nullptr;
    if (Transform* f = s.transform().Find("Model/Pelvis/Torso/ShoulderR/Cannon/Flash"))
        flash = &f->gameObject();
    ASSERT_NE(flash, nullptr);

    std::set<GameObject*> live;
    std::vector<double> shotAt;
    bool flashed = false;
    double clock = 0;
    auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
            t.Frames(1);
            clock += 1.0 / 60.0;
            flashed = flashed || flash->activeSelf();
            std::set<GameObject*> now;
            t.engine().activeScene().ForEachObject([&](GameObject& g) {
                if (!g.activeInHierarchy() || g.name() != "EnemyShot") return;
                now.insert(&g);
                if (!live.count(&g) &&
                    glm::distance(g.transform().position(), muzzle->position()) < 2.0f)
                    shotAt.push_back(clock);
            });
            live = now;
        }
    };
    s.eRM->animator->SetBool("Shoot", true);
    run(1.8);
    ASSERT_EQ(shotAt.size(), 2u);
    EXPECT_NEAR(shotAt[0], 0.4, 0.05);
    EXPECT_NEAR(shotAt[1] - shotAt[0], 0.8, 0.05);
    EXPECT_TRUE(flashed);
    s.eRM->animator->SetBool("Shoot", false);
    run(0.5);  // the fade out finishes its pass: at most the shot due at 2.0 s
    const size_t settled = shotAt.size();
    run(2.0);
    EXPECT_EQ(shotAt.size(), settled);
    EXPECT_LE(settled, 3u);
}

}  // namespace
}  // namespace ss::test
