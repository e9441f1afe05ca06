// The twenty levels of the shipped content build up: the first two field the
// level manager's own wave (one of each kind, four at a time); from level 3
// on each hands the manager its own enemy mix, wave size, spawn points and
// traffic and civilians when it starts, growing to the last level's wave of
// 14 on every outer junction with 20 cars and all 32 civilians. A level setup that asks for more
// enemies than its spawn points hold is a load error.
#include "game/level/level_setup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/combat/civilians_ai.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/traffic/traffic_spawner.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using game::LevelSetup;

// The templates' names in the level manager's list, by kind.
// The kinds a wave draws from: the first `enemyCounter` templates.
std::set<std::string> Kinds(const GameManager& gm) {
    std::set<std::string> out;
    for (size_t i = 0; i < gm.enemies.size() && i < static_cast<size_t>(gm.enemyCounter); ++i)
        if (const Transform* e = gm.enemies[i].get()) out.insert(e->gameObject().name());
    return out;
}

TEST(LevelSetup, EachLevelStartsWithItsOwnMixWaveSpawnPointsAndTraffic) {
    int lastWave = 4, lastCars = 12, lastTarget = 150, lastCivilians = 0;
    for (int level = 2; level < 20; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        GameplayTest t;
        ASSERT_TRUE(t.Play(level));
        GameManager& gm = t.gm();
        const LevelSetup* setup = gm.activeLevel->GetComponent<LevelSetup>();
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(gm.alwaysActiveEnemies, setup->alwaysActiveEnemies);
        EXPECT_EQ(gm.enemyCounter, static_cast<int>(setup->enemyKinds.size()));
        ASSERT_EQ(gm.enemies.size(), setup->enemyKinds.size());
        EXPECT_EQ(gm.spawnPoints.get(), setup->spawnPoints.get());
        EXPECT_EQ(gm.randomPoints.size(), static_cast<size_t>(setup->alwaysActiveEnemies));
        auto* traffic = t.Object("/TrafficSpawner").GetComponent<TrafficSpawner>();
        EXPECT_EQ(traffic->population, setup->trafficCars);

        // The first wave: as many as the level says, on distinct points, the
        // first of the level's first kind; and the one more that the level's
        // second start (the story's close) adds at the same moment.
        t.Advance(3.1);
        std::set<int> points;
        int spawned = 0;
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (auto* at = g.GetComponent<game::SpawnLocation>()) {
                points.insert(at->GetIndex());
                ++spawned;
            }
        });
        EXPECT_EQ(spawned, setup->alwaysActiveEnemies + 1);
        int walking = 0;
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (g.GetComponent<game::CiviliansAI>() && g.activeInHierarchy()) ++walking;
        });
        EXPECT_EQ(walking, setup->civilians) << "the level's civilians walk, the rest wait";
        EXPECT_EQ(static_cast<int>(points.size()), spawned) << "distinct spawn points";

        // Building up: never fewer enemies, cars or points than the level before.
        EXPECT_GE(setup->alwaysActiveEnemies, lastWave);
        EXPECT_GE(setup->trafficCars, lastCars);
        EXPECT_GE(setup->civilians, lastCivilians);
        lastCivilians = setup->civilians;
        EXPECT_GT(gm.levelStats->pointsToWin, lastTarget);
        lastWave = setup->alwaysActiveEnemies;
        lastCars = setup->trafficCars;
        lastTarget = gm.levelStats->pointsToWin;

        const std::set<std::string> kinds = Kinds(gm);
        // Level 3 opens with a tank, level 4 with a robot shooter.
        if (level == 2) {
            EXPECT_EQ(gm.enemies[0]->gameObject().name(), "Tank");
        }
        if (level == 3) {
            EXPECT_EQ(gm.enemies[0]->gameObject().name(), "RobotShooter");
        }
        for (const char* k : {"Soldier", "RobotShooter", "Tank"})
            EXPECT_EQ(kinds.count(k), 1u) << k << " among every level's kinds";
        // Zombies from level 7 on, which opens with one.
        EXPECT_EQ(kinds.count("Zombie"), level >= 6 ? 1u : 0u);
        if (level == 6) {
            EXPECT_EQ(gm.enemies[0]->gameObject().name(), "Zombie");
        }
    }
    EXPECT_EQ(lastWave, 14) << "the last level's wave";
}

TEST(LevelSetup, TheFirstTwoLevelsFieldTheManagersOwnWave) {
    for (int level : {0, 1}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        GameplayTest t;
        ASSERT_TRUE(t.Play(level));
        GameManager& gm = t.gm();
        EXPECT_EQ(gm.activeLevel->GetComponent<LevelSetup>(), nullptr);
        EXPECT_EQ(Kinds(gm), (std::set<std::string>{"Soldier", "RobotShooter", "Tank"}));
        EXPECT_EQ(gm.alwaysActiveEnemies, 4);
        EXPECT_EQ(t.Object("/TrafficSpawner").GetComponent<TrafficSpawner>()->population, 12);
        t.Advance(3.1);
        // Level index 1 also started under its story: closing it starts it
        // again, with one more enemy.
        EXPECT_EQ(t.EnemyCount(), level == 0 ? 4 : 5);
    }
}

// What the levels page says of the cap in play: the level's own wave as it
// starts, then, once the story's confirm starts levels 2 to 20 a second
// time, 1 for the rest of the level (the level object is already on, so its
// setup does not hand the wave size over again). Level 1 starts only there
// and keeps the manager's 4.
TEST(LevelSetup, TheReplacementCapAfterTheStoryIsClosed) {
    struct Case {
        int level, asStarted, afterStory;
    };
    for (const Case& c : {Case{0, 4, 4}, Case{1, 4, 1}, Case{6, 5, 1}, Case{19, 14, 1}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        GameplayTest t;
        ASSERT_TRUE(t.Load(c.level));
        GameManager& gm = t.gm();
        t.Advance(3.5);
        if (c.level != 0) {
            EXPECT_EQ(gm.alwaysActiveEnemies, c.asStarted);
        }
        t.ui().DisableInitialStory();
        if (c.level == 0) {
            EXPECT_EQ(gm.alwaysActiveEnemies, c.asStarted);
        }
        t.Advance(3.5);
        EXPECT_EQ(gm.alwaysActiveEnemies, c.afterStory);
        t.Advance(8.0);
        EXPECT_EQ(gm.alwaysActiveEnemies, c.afterStory) << "for the rest of the level";
    }
}

TEST(LevelSetup, ContentAskingMoreThanItsSpawnPointsHoldIsRefusedAtLoad) {
    struct Case {
        const char* field;
        nlohmann::ordered_json value;
        const char* message;
    };
    const Case cases[] = {
        {"alwaysActiveEnemies", 7, "needs at least 9"},
        {"enemyKinds", nlohmann::ordered_json::array(), "enemyKinds is empty"},
        {"enemyKinds", nlohmann::ordered_json::array({0, -1}), "enemyKinds element 1 is negative"},
        {"trafficCars", -2, "trafficCars is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ContentCopy content;
        content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
            auto& level = ObjectAt(scene, "/Levels")["children"][3];
            ComponentOf(level, "LevelSetup")[c.field] = c.value;
        });
        GameplayTest t(&content);
        log::Capture capture;
        EXPECT_FALSE(t.Play(1));
        const std::string& error = t.engine().scenes().lastError();
        EXPECT_NE(error.find("Level4"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LevelSetup, AKindTheManagerHasNoTemplateForIsLeftOutWithAnError) {
    ContentCopy content;
    content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
        auto& level = ObjectAt(scene, "/Levels")["children"][2];
        ComponentOf(level, "LevelSetup")["enemyKinds"] = nlohmann::ordered_json::array({0, 9});
    });
    GameplayTest t(&content);
    log::Capture capture;
    ASSERT_TRUE(t.Play(2));
    EXPECT_TRUE(capture.Contains("enemy kind 9 has no template"));
    EXPECT_EQ(Kinds(t.gm()), (std::set<std::string>{"Soldier"}));
    EXPECT_EQ(t.gm().enemyCounter, 1);
}

}  // namespace
}  // namespace ss::test
