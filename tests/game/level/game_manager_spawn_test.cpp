#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using game::SpawnLocation;

// The spawn point list of the gameplay scene cut or grown to `count`.
void SetSpawnPointCount(ContentCopy& content, int count) {
    // Drops the old points with everything under them and lays out new ones by index, so no two
    // share a position: point 2 gets position (20, 0, 10) and rotation (0, 60, 0).
    content.Edit("GamePlay", [count](nlohmann::ordered_json& scene) {
        nlohmann::ordered_json& points = ObjectAt(scene, "/SpawnPoints")["children"];
        points = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i)
            points.push_back({{"name", "Spawn" + std::to_string(i)},
                              {"position", {10.0 * i, 0, 5.0 * i}},
                              {"rotation", {0, 30.0 * i, 0}}});
    });
}

// The wave rules are played on level index 0: it starts once, when its story
// closes, where later levels start again then and add one enemy (the second
// start's own rule, tested in game_manager_start_test).
struct Spawned {
    GameObject* object;
    int index;
};
std::vector<Spawned> Enemies(GameplayTest& t) {
    std::vector<Spawned> out;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (auto* at = g.GetComponent<SpawnLocation>()) out.push_back({&g, at->GetIndex()});
    });
    return out;
}

TEST(GameManagerSpawn, AWaveOfFourOnSixPointsUsesExactlyPointsOneToFour) {
    ContentCopy content;
    WithoutLevelSetups(content);
    SetSpawnPointCount(content, 6);
    for (uint64_t seed : {1u, 2u, 3u, 17u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameplayTest t(&content);
        t.engine().random().Seed(seed);
        ASSERT_TRUE(t.Play(0));
        t.Advance(3.1);
        std::vector<int> points = t.gm().randomPoints;
        std::sort(points.begin(), points.end());
        EXPECT_EQ(points, (std::vector<int>{1, 2, 3, 4}));
        std::set<int> indices;
        for (const Spawned& e : Enemies(t)) indices.insert(e.index);
        EXPECT_EQ(indices, (std::set<int>{1, 2, 3, 4}));
    }
}

TEST(GameManagerSpawn, EachWaveEnemyStandsOnItsPointWithItsIndexAndTheFirstUsesTemplateZero) {
    GameplayTest t(&SceneWideEnemies());
    ASSERT_TRUE(t.Play(0));
    // Up to the frame the wave appears: from their first update on the
    // enemies turn towards the player.
    t.Advance(2.9);
    for (int i = 0; i < 30 && Enemies(t).empty(); ++i) t.Frames(1);
    GameManager& gm = t.gm();
    std::vector<Spawned> enemies = Enemies(t);
    ASSERT_EQ(enemies.size(), 4u);
    ASSERT_EQ(gm.spawnedEnemy.size(), 4u);
    EXPECT_EQ(gm.spawnedEnemy[0]->gameObject().name(), "Soldier") << "template 0 comes first";
    for (size_t slot = 0; slot < 4; ++slot) {
        Transform* e = gm.spawnedEnemy[slot].get();
        ASSERT_NE(e, nullptr);
        const int index = e->gameObject().GetComponent<SpawnLocation>()->GetIndex();
        EXPECT_EQ(index, gm.randomPoints[slot]);
        EXPECT_GE(index, 1);
        EXPECT_LE(index, 6) << "0 and the last point are never used by the first wave";
        const Transform& point = *gm.spawnPoints->GetChild(index);
        // On the point; this district's pavement lifts a walker onto it.
        EXPECT_EQ(e->position().x, point.position().x);
        EXPECT_EQ(e->position().z, point.position().z);
        EXPECT_NEAR(e->position().y, point.position().y, 0.25f);
        EXPECT_GT(glm::abs(glm::dot(e->rotation(), point.rotation())), 1.0f - 1e-5f);
    }
}

TEST(GameManagerSpawn, TooFewSpawnPointsAreRefusedAtLoad) {
    ContentCopy content;
    WithoutLevelSetups(content);
    SetSpawnPointCount(content, 5);  // a wave of 4 needs 6
    GameplayTest t(&content);
    log::Capture capture;
    EXPECT_FALSE(t.Load(1));
    const std::string& error = t.engine().scenes().lastError();
    EXPECT_NE(error.find("/GameManager"), std::string::npos) << error;
    EXPECT_NE(error.find("spawnPoints"), std::string::npos) << error;
    EXPECT_NE(error.find("has 5 spawn points"), std::string::npos) << error;
    EXPECT_NE(error.find("at least 6"), std::string::npos) << error;
    EXPECT_EQ(GameManager::instance, nullptr) << "nothing of the scene was built";
}

TEST(GameManagerSpawn, AMissingRequiredReferenceIsALoadErrorNamingObjectAndField) {
    struct Case {
        const char* object;
        const char* type;
        const char* field;
    };
    for (Case c :
         {Case{"/GameManager", "GameManager", "timerRef"},
          Case{"/GameManager", "GameManager", "spawnPoints"},
          Case{"/UIManager", "UIManager", "WinDialouge"}, Case{"/Timer", "Timer", "timeSlider"}}) {
        SCOPED_TRACE(c.field);
        // A fresh copy per case, so that one field is missing at a time and the error can be tied
        // to it.
        ContentCopy content;
        content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
            ComponentOf(ObjectAt(scene, c.object), c.type).erase(c.field);
        });
        GameplayTest t(&content);
        log::Capture capture;
        EXPECT_FALSE(t.Load(1));
        const std::string& error = t.engine().scenes().lastError();
        // The text looked for reads like "/GameManager: GameManager.timerRef".
        EXPECT_NE(error.find(std::string(c.object) + ": " + c.type + "." + c.field),
                  std::string::npos)
            << error;
    }
}

TEST(GameManagerSpawn, AKilledEnemyIsReplacedAtItsOwnPointSevenSecondsLaterUnderTheCap) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    t.Advance(3.1);
    GameManager& gm = t.gm();
    Transform* victim = gm.spawnedEnemy[1].get();
    const int point = victim->gameObject().GetComponent<SpawnLocation>()->GetIndex();
    t.engine().Destroy(victim->gameObject());
    t.ui().AddToReward(10, point);
    t.Advance(6.9);
    EXPECT_EQ(Enemies(t).size(), 3u);
    t.Advance(0.2);
    std::vector<Spawned> enemies = Enemies(t);
    ASSERT_EQ(enemies.size(), 4u);
    int atPoint = 0;
    for (const Spawned& e : enemies) {
        // A robot shooter stands on the navigation mesh, which lies within a
        // cell height (0.2 m) above the ground.
        const glm::vec3 d =
            e.object->transform().position() - gm.spawnPoints->GetChild(point)->position();
        if (e.index == point && glm::length(glm::vec2(d.x, d.z)) < 1e-3f && d.y >= 0.0f &&
            d.y < 0.25f)
            ++atPoint;
    }
    EXPECT_EQ(atPoint, 1) << "the replacement stands on the killed enemy's point";
    EXPECT_EQ(gm.spawnCounter, point + 1);
    EXPECT_TRUE(gm.spOnce);

    // With the counted enemies at the cap, a kill is not replaced.
    gm.num = gm.alwaysActiveEnemies;
    t.ui().AddToReward(10, point);
    t.Advance(7.5);
    EXPECT_EQ(Enemies(t).size(), 4u);
}

TEST(GameManagerSpawn, ReplacementsOfContentEnemiesWalkForwardAndStopPastTheLastPoint) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    GameManager& gm = t.gm();
    const int last = gm.spawnPoints->childCount() - 1;
    gm.spawnCounter = last;
    // Index 0: an enemy the content placed; replaced at spawnCounter.
    gm.spOnce = false;
    gm.SpawnEnemyOnce(0);
    EXPECT_EQ(gm.spawnCounter, last + 1);
    const size_t before = Enemies(t).size();
    gm.spOnce = false;
    gm.SpawnEnemyOnce(0);
    EXPECT_EQ(Enemies(t).size(), before) << "no spawn point past the last one";
    EXPECT_TRUE(gm.spOnce);
    // While spOnce is set nothing spawns at all.
    gm.SpawnEnemyOnce(2);
    EXPECT_EQ(Enemies(t).size(), before);
}

// The routine checks the cap before it calls, but SpawnEnemyOnce checks it
// again itself: a call made any other way cannot push the level over it.
TEST(GameManagerSpawn, SpawnEnemyOnceOnItsOwnSpawnsNothingAtTheCap) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    GameManager& gm = t.gm();
    const size_t before = Enemies(t).size();
    gm.num = gm.alwaysActiveEnemies;
    gm.spOnce = false;
    gm.SpawnEnemyOnce(3);
    EXPECT_EQ(Enemies(t).size(), before) << "at the cap";
    EXPECT_EQ(gm.spawnCounter, 3) << "the point is taken over all the same";
    EXPECT_TRUE(gm.spOnce);

    gm.num = gm.alwaysActiveEnemies - 1;
    gm.spOnce = false;
    gm.SpawnEnemyOnce(3);
    std::vector<Spawned> enemies = Enemies(t);
    ASSERT_EQ(enemies.size(), before + 1) << "one below the cap";
    EXPECT_EQ(enemies.back().index, 3);
    EXPECT_EQ(gm.spawnCounter, 4);
}

TEST(GameManagerSpawn, TwoKillsStartTwoReplacementRoutinesThatCheckTheCapSeparately) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    t.Advance(3.1);
    GameManager& gm = t.gm();
    t.ui().AddToReward(10, 2);
    t.Advance(1.0);
    t.ui().AddToReward(10, 3);
    t.Advance(6.1);  // the first routine is due
    EXPECT_EQ(Enemies(t).size(), 5u);
    gm.num = gm.alwaysActiveEnemies;  // the cap is reached before the second is due
    t.Advance(1.0);
    EXPECT_EQ(Enemies(t).size(), 5u);
}

TEST(GameManagerSpawn, PausingHoldsTheReplacement) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    t.Advance(3.1);
    t.ui().AddToReward(10, 2);
    t.Advance(3.0);
    t.ui().Pause();
    t.Advance(20.0);
    EXPECT_EQ(Enemies(t).size(), 4u);
    t.ui().Resume();
    t.Advance(3.9);
    EXPECT_EQ(Enemies(t).size(), 4u);
    t.Advance(0.2);
    EXPECT_EQ(Enemies(t).size(), 5u);
}

TEST(GameManagerSpawn, AWaveWithNoFreePointEndsWithAnErrorInsteadOfSearchingForever) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    t.Advance(3.1);
    GameManager& gm = t.gm();
    // Every drawable point taken: a later wave call has nowhere to go.
    gm.randomPoints = {0, 1, 2, 3, 4, 5, 6};
    log::Capture capture;
    gm.SpawnEnemy();
    EXPECT_TRUE(capture.Contains("no free spawn point")) << "logged as an error";
    EXPECT_EQ(Enemies(t).size(), 4u);
}

}  // namespace
}  // namespace ss::test
