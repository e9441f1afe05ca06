// The shipped robot shooter and tank templates, spawned into the gameplay
// scene: their scripts are wired to each other and to the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/components/mesh_renderer.h"
#include "engine/render/image.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/way_points.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

// Instantiates a template of the loaded scene with no rotation (glm takes w first) and runs the
// pending starts, so the copy's scripts have started before a test looks at them.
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

// Red soldiers, shooters and tanks beside green zombies are one colour to
// many colour-blind players: each kind's mark on the minimap has a shape of
// its own. Two shapes tell apart when a good share of either's pixels lies
// outside the other (a dot and a square of one size share most of theirs).
TEST(EnemyTemplates, EachKindsMinimapMarkHasAShapeOfItsOwn) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    const char* kinds[] = {"Soldier", "RobotShooter", "Tank", "Zombie"};
    std::vector<std::vector<bool>> masks;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        GameObject* templ = t.engine().activeScene().FindTemplate(kind);
        ASSERT_NE(templ, nullptr);
        const MiniMapMarker* marker = templ->GetComponent<MiniMapMarker>();
        ASSERT_NE(marker, nullptr);
        ASSERT_FALSE(marker->sprite.empty());
        std::string error;
        const auto picture = LoadImageFile(
            std::string(STEELSTRIDE_SOURCE_DIR) + "/content/ui/" + marker->sprite + ".png", &error);
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->width, 128);
        ASSERT_EQ(picture->height, 128);
        std::vector<bool> mask;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) mask.push_back(picture->Pixel(x, y).a >= 128);
        masks.push_back(std::move(mask));
    }
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            int both = 0, either = 0;
            for (size_t p = 0; p < masks[i].size(); ++p) {
                both += masks[i][p] && masks[j][p];
                either += masks[i][p] || masks[j][p];
            }
            EXPECT_LT(double(both) / either, 0.7) << kinds[i] << " and " << kinds[j];
        }
}

}  // namespace
}  // namespace ss::test
