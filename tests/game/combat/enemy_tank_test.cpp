#include "game/combat/enemy_tank.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "game/combat/damage_dispatch.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyTank;

const glm::vec4 kPaint{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kOwn{0.1f, 0.6f, 0.1f, 1.0f};

class Tank : public ::testing::Test {
  protected:
    void SetUp() override {
        Scene& s = level.scene();
        rocket = &s.CreateTemplate("Rocket");
        blast = &s.CreateTemplate("TankBlast");
        wreck = &s.CreateTemplate("TankWreck");
        GameObject& paint = s.CreateTemplate("DamagedPaint");
        damaged = &paint.AddComponent<MeshRenderer>();
        damaged->color = kPaint;
        damaged->texture = "scorched";

        root = &s.CreateObject("Tank");
        root->SetActive(false);
        root->SetTag("EnemyTank");
        root->transform().SetPosition({0, 0, 0});
        // The fixed layout: hull, a turret of two meshes, four wheel rows of seven.
        const int meshes[] = {0, 2, 7, 7, 7, 7};
        // Only part 0 carries a renderer itself; the others hold theirs one level down, which
        // gives 1 + 2 + 4 * 7 = 31 meshes to paint.
        for (int c = 0; c < 6; ++c) {
            GameObject& child = s.CreateObject("Part" + std::to_string(c), &root->transform());
            if (c == 0) child.AddComponent<MeshRenderer>().color = kOwn;
            for (int m = 0; m < meshes[c]; ++m)
                s.CreateObject("Mesh", &child.transform()).AddComponent<MeshRenderer>().color =
                    kOwn;
        }
        pivot = &s.CreateObject("Pivot", &root->transform());
        pivot->transform().SetLocalPosition({0, 2, 3});
        root->AddComponent<Rigidbody>().SetIsKinematic(true);
        root->AddComponent<game::SpawnLocation>().SetIndex(2);
        marker = &root->AddComponent<MiniMapMarker>();
        slider = &s.CreateObject("Bar").AddComponent<Slider>();
        slider->SetMaxValue(100.0f);
        tank = &root->AddComponent<EnemyTank>();
        tank->rocket = rocket;
        tank->WeaponsPivot.emplace_back(pivot);
        // Compared with the squared distance, so 900 means 30 units: 29 * 29 = 841 fires and 31 *
        // 31 = 961 does not.
        tank->maxRange = 900.0f;
        tank->tankHealth = 100.0f;
        tank->healthSlider = slider;
        tank->blast = blast;
        tank->fireRate = 2.0f;
        tank->destroyPoints = 40;
        tank->damageMat = damaged;
        tank->destroyedMesh = wreck;
        root->SetActive(true);
        level.engine.RunPendingStarts();
        // Counts this tank by hand, so its death has to bring the number down to 0.
        level.gm->num = 1;
    }

    // Counts live copies by exact name; a template carries the same name but must not be counted,
    // as tests expect 0 before the first copy appears.
    int Count(const char* name) {
        int n = 0;
        level.scene().ForEachObject([&](GameObject& g) {
            if (g.name() == name && g.activeInHierarchy()) ++n;
        });
        return n;
    }

    void PlacePlayer(glm::vec3 at) { level.player->transform().SetPosition(at); }

    // Owns the engine and with it the scene; the pointers below only borrow from it, and those
    // into the tank dangle once it has been destroyed.
    EnemyLevel level;
    GameObject* rocket = nullptr;
    GameObject* blast = nullptr;
    GameObject* wreck = nullptr;
    GameObject* root = nullptr;
    GameObject* pivot = nullptr;
    MeshRenderer* damaged = nullptr;
    MiniMapMarker* marker = nullptr;
    Slider* slider = nullptr;
    EnemyTank* tank = nullptr;
};

TEST_F(Tank, FiresWithinTheSquaredRangeAndTurnsEitherWay) {
    struct Case {
        glm::vec3 player;
        bool fires;
    };
    const Case cases[] = {
        {{0, 0, 29}, true}, {{29, 0, 0}, true}, {{0, 0, 31}, false}, {{-31, 0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player.x << "," << c.player.z);
        // Rockets of earlier cases stay in the scene, as this template has no script to move or
        // end them, so only the difference counts.
        const int before = Count("Rocket");
        PlacePlayer(c.player);
        // The game clock reads 0 through the first frame.
        level.Advance(2.0 / 60.0);
        EXPECT_EQ(tank->isInRange(), c.fires);
        // The tank stands at the origin, so the player's position is also the direction to face;
        // 0.999 allows about 2.6 degrees. Out-of-range cases must turn as well.
        EXPECT_GT(glm::dot(root->transform().forward(), glm::normalize(c.player)), 0.999f);
        EXPECT_EQ(Count("Rocket") - before, c.fires ? 1 : 0);
        // Out of range past the rate, so the next case may fire at once.
        PlacePlayer({0, 0, 500});
        level.Advance(2.1);
    }
}

TEST_F(Tank, RocketsLeaveAtMostOncePerFireRateFromTheFirstPivot) {
    GameObject& second = level.scene().CreateObject("Pivot2", &root->transform());
    tank->WeaponsPivot.emplace_back(&second);
    PlacePlayer({10, 0, 10});
    level.Advance(7.0);
    // Fired at 0, 2, 4 and 6 seconds.
    EXPECT_EQ(Count("Rocket"), 4);
    level.scene().ForEachObject([&](GameObject& g) {
        if (g.name() != "Rocket" || !g.activeInHierarchy()) return;
        // Compares with where the pivot is now, which works because the player stood still and the
        // tank had no reason to turn after its first shot.
        EXPECT_LT(glm::distance(g.transform().position(), pivot->transform().position()), 1e-3f);
    });
}

TEST_F(Tank, AFormNotYetActiveStopsTurningAndFiring) {
    // In range (400 against 900) and behind a tank that faces +Z, so a shot or a turn would both
    // show up.
    PlacePlayer({0, 0, -20});
    level.player->SetActive(false);
    const glm::quat before = root->transform().rotation();
    level.Advance(0.5);
    EXPECT_EQ(Count("Rocket"), 0);
    EXPECT_EQ(root->transform().rotation(), before);
    level.gm->activePlayer = nullptr;
    level.Advance(0.5);
    EXPECT_EQ(Count("Rocket"), 0);
}

TEST_F(Tank, DiesWithTheDamagedLookKillReportBlastAndWreck) {
    PlacePlayer({0, 0, 200});
    Ref<GameObject> alive = root;
    // A stomp's 1000 through the damage dispatch the player's moves use.
    ASSERT_TRUE(game::DamageOn(*root, "EnemyTank", "ReduceEnemyHealth", 30.0f));
    EXPECT_FLOAT_EQ(tank->tankHealth, 70.0f);
    EXPECT_FLOAT_EQ(slider->value(), 70.0f);
    EXPECT_EQ(level.ui->currentPoints, 0);

    ASSERT_TRUE(game::DamageOn(*root, "EnemyTank", "ReduceEnemyHealth", 1000.0f));
    EXPECT_TRUE(tank->dead());
    EXPECT_FLOAT_EQ(tank->tankHealth, 0.0f);
    EXPECT_EQ(level.ui->currentPoints, 40);
    EXPECT_TRUE(marker->removed);
    EXPECT_EQ(level.gm->num, 0);
    int painted = 0, unpainted = 0;
    level.scene().ForEachObject([&](GameObject& g) {
        if (!g.transform().parent() || g.name() == "Pivot") return;
        MeshRenderer* r = g.GetComponent<MeshRenderer>();
        if (!r) return;
        (r->color == kPaint && r->texture == "scorched" ? painted : unpainted)++;
    });
    EXPECT_EQ(painted, 1 + 2 + 4 * 7);
    EXPECT_EQ(unpainted, 0);

    // A second lethal hit in the same frame reports nothing more.
    game::DamageOn(*root, "EnemyTank", "ReduceEnemyHealth", 1000.0f);
    EXPECT_EQ(level.ui->currentPoints, 40);
    EXPECT_EQ(level.gm->num, 0);

    level.Advance(1.0 / 60.0);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Count("TankBlast"), 1);
    EXPECT_EQ(Count("TankWreck"), 1);
    level.Advance(2.0);
    EXPECT_EQ(Count("TankBlast"), 0);
    EXPECT_EQ(Count("TankWreck"), 1);

    // Replaced at its own spawn point by the level manager.
    level.Advance(5.1);
    EXPECT_EQ(level.ReplacementIndices(), std::vector<int>{2});
}

// This tank gets no children, paint, slider, rocket or pivots, so its start must log the object's
// path and carry on, and its death must still leave a wreck.
TEST_F(Tank, ATankWithoutItsPaintSaysSoAndStillDies) {
    GameObject& bare = level.scene().CreateObject("BareTank");
    bare.SetActive(false);
    auto& t = bare.AddComponent<EnemyTank>();
    t.tankHealth = 10.0f;
    t.blast = blast;
    t.destroyedMesh = wreck;
    log::Capture capture;
    bare.SetActive(true);
    level.engine.RunPendingStarts();
    EXPECT_TRUE(capture.Contains("/BareTank: EnemyTank needs a hull renderer"));
    t.ReduceEnemyHealth(20.0f);
    EXPECT_TRUE(t.dead());
    level.Advance(1.0 / 60.0);
    EXPECT_EQ(Count("TankWreck"), 1);
}

}  // namespace
}  // namespace ss::test
