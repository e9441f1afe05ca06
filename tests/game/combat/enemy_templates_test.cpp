// The shipped robot shooter and tank templates, spawned into the gameplay
// scene: their scripts are wired to each other and to the level.
#include <gtest/gtest.h>

#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/way_points.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

GameObject& SpawnTemplate(GameplayTest& t, const char* name, glm::vec3 at) {
    GameObject* templ = t.engine().activeScene().FindTemplate(name);
    EXPECT_NE(templ, nullptr) << name;
    GameObject& copy = t.engine().Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
    t.engine().RunPendingStarts();
    return copy;
}

TEST(EnemyTemplates, TheRobotShooterTemplateIsWiredAndDiesForItsPoints) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    const int num = t.gm().num;
    const int points = t.ui().currentPoints;
    GameObject& robot = SpawnTemplate(t, "RobotShooter", {500, 0, 500});
    EXPECT_EQ(t.gm().num, num + 1);
    auto* shooter = robot.GetComponent<game::EnemyRobotShooter>();
    auto* health = robot.GetComponent<game::EnemyFireGroundedRobot>();
    ASSERT_TRUE(shooter && health);
    EXPECT_EQ(shooter->eFG.get(), health);
    EXPECT_EQ(health->eRS.get(), shooter);
    EXPECT_EQ(shooter->bulletSpawnPoint->gameObject().name(), "Muzzle");
    EXPECT_FALSE(shooter->wayPoint->wP.empty());
    shooter->EnemyShoot();
    health->ReduceEnemyHealth(1000.0f);  // not yet detected
    EXPECT_FALSE(health->dead());
    shooter->isTarget = true;
    health->ReduceEnemyHealth(1000.0f);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(t.ui().currentPoints, points + health->destroyPoints);
    EXPECT_EQ(t.gm().num, num);
    t.Frames(2);
}

TEST(EnemyTemplates, TheTankTemplateIsPaintedWhenItDies) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& tank = SpawnTemplate(t, "Tank", {500, 0, 500});
    auto* script = tank.GetComponent<game::EnemyTank>();
    ASSERT_NE(script, nullptr);
    const glm::vec4 paint =
        t.engine().activeScene().FindTemplate("DamagedPaint")->GetComponent<MeshRenderer>()->color;
    script->ReduceEnemyHealth(1000.0f);
    EXPECT_TRUE(script->dead());
    Transform* wheels = tank.transform().GetChild(5);
    EXPECT_EQ(tank.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->color,
              paint);
    EXPECT_EQ(wheels->GetChild(6)->gameObject().GetComponent<MeshRenderer>()->color, paint);
    t.Frames(2);
}

}  // namespace
}  // namespace ss::test
