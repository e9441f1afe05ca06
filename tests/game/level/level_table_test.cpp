// The twenty levels as a player meets them, read from the shipped content:
// each row is a line of docs/levels.md's table. A level is started as the
// game starts it, its story closed by its button once it shows, and what
// the level fields is read from the game: the first enemy of the first
// wave, the mix the waves draw from, the wave, the replacement cap once the
// story is closed, the countdown, the traffic, the civilians walking and
// the points target.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "game/combat/civilians_ai.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/spawn_location.h"
#include "game/level/timer.h"
#include "kits/traffic/traffic_spawner.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using Mix = std::map<std::string, int>;  // template name -> draws out of the mix

struct LevelRow {
    int index;
    const char* firstEnemy;
    Mix mix;
    int wave;         // the first wave: enemies on distinct spawn points
    int capInPlay;    // the replacement cap once the story is closed
    float countdown;  // seconds
    int cars;
    int civilians;
    int pointsToWin;
};

constexpr const char* S = "Soldier";
constexpr const char* R = "RobotShooter";
constexpr const char* T = "Tank";
constexpr const char* Z = "Zombie";

// Closing the story starts the level once more on levels 2 to 20 (it was
// started at scene start too): the second start spawns one more enemy and
// leaves the replacement cap at 1. Level 1 starts only on closing it.
const LevelRow kLevels[] = {
    {0, S, {{S, 1}, {R, 1}, {T, 1}}, 4, 4, 120, 12, 32, 100},
    {1, S, {{S, 1}, {R, 1}, {T, 1}}, 4, 1, 135, 12, 32, 150},
    {2, T, {{T, 2}, {S, 1}, {R, 1}}, 4, 1, 150, 12, 16, 200},
    {3, R, {{R, 2}, {T, 2}, {S, 1}}, 4, 1, 165, 12, 16, 250},
    {4, T, {{T, 2}, {R, 2}, {S, 1}}, 4, 1, 180, 12, 16, 300},
    {5, R, {{R, 2}, {T, 2}, {S, 1}}, 5, 1, 195, 12, 16, 350},
    {6, Z, {{Z, 1}, {R, 2}, {T, 2}, {S, 1}}, 5, 1, 210, 14, 24, 400},
    {7, T, {{T, 2}, {R, 2}, {Z, 1}, {S, 1}}, 6, 1, 225, 14, 24, 450},
    {8, R, {{R, 2}, {T, 2}, {Z, 1}, {S, 1}}, 6, 1, 240, 14, 24, 500},
    {9, T, {{T, 2}, {R, 2}, {Z, 1}, {S, 1}}, 7, 1, 255, 16, 24, 550},
    {10, Z, {{Z, 1}, {R, 2}, {T, 2}, {S, 1}}, 7, 1, 270, 16, 24, 600},
    {11, T, {{T, 2}, {R, 2}, {Z, 1}, {S, 1}}, 8, 1, 285, 16, 24, 650},
    {12, R, {{R, 2}, {T, 2}, {Z, 1}, {S, 1}}, 8, 1, 300, 18, 32, 700},
    {13, T, {{T, 2}, {R, 2}, {Z, 2}, {S, 1}}, 9, 1, 315, 18, 32, 750},
    {14, R, {{R, 2}, {T, 2}, {Z, 1}, {S, 1}}, 9, 1, 330, 18, 32, 800},
    {15, T, {{T, 2}, {R, 2}, {Z, 2}, {S, 1}}, 10, 1, 345, 20, 32, 850},
    {16, R, {{R, 2}, {T, 2}, {Z, 1}, {S, 1}}, 11, 1, 360, 20, 32, 900},
    {17, T, {{T, 2}, {R, 2}, {Z, 2}, {S, 1}}, 12, 1, 375, 20, 32, 950},
    {18, R, {{R, 2}, {T, 2}, {Z, 2}, {S, 1}}, 13, 1, 390, 20, 32, 1000},
    {19, T, {{T, 2}, {R, 2}, {Z, 2}, {S, 2}}, 14, 1, 405, 20, 32, 1050},
};

Mix MixOf(const GameManager& gm) {
    Mix mix;
    for (int i = 0; i < gm.enemyCounter && i < static_cast<int>(gm.enemies.size()); ++i)
        if (const Transform* e = gm.enemies[static_cast<size_t>(i)].get())
            ++mix[e->gameObject().name()];
    return mix;
}

int Walking(GameplayTest& t) {
    int n = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (g.GetComponent<game::CiviliansAI>() && g.activeInHierarchy()) ++n;
    });
    return n;
}

// The story's button, pressed once it shows, as a finger presses it.
bool CloseTheStory(GameplayTest& t) {
    const std::string ok = "/Canvas/StoryPanel/OkButton";
    for (int f = 0; f < 60 * 20 && !t.Active(ok); ++f) t.Frames(1);
    if (!t.Active(ok)) return false;
    Button* button = t.Object(ok).GetComponent<Button>();
    for (const char* step : {"OnPointerDown", "OnPointerUp", "OnPointerClick"})
        if (!CallOperation(*button, step, {}).ok) return false;
    return true;
}

TEST(LevelTable, EachLevelFieldsWhatTheLevelsPageSays) {
    for (const LevelRow& row : kLevels) {
        SCOPED_TRACE("level " + std::to_string(row.index + 1));
        GameplayTest t;
        ASSERT_TRUE(t.Load(row.index));
        GameManager& gm = t.gm();
        // Every level waits for its story; levels 2 to 20 were started with
        // the scene already, so closing it starts them a second time.
        const bool startsTwice = row.index > 0;
        ASSERT_TRUE(CloseTheStory(t));

        ASSERT_NE(gm.levelStats.get(), nullptr);
        EXPECT_EQ(gm.levelStats->time, row.countdown);
        EXPECT_EQ(gm.levelStats->pointsToWin, row.pointsToWin);
        EXPECT_EQ(gm.timerRef->timeLeft, row.countdown) << "the countdown starts full";
        EXPECT_EQ(MixOf(gm), row.mix);
        EXPECT_EQ(t.Object("/TrafficSpawner").GetComponent<TrafficSpawner>()->population, row.cars);

        // The first wave, 3 s after the start (and one more enemy from the
        // second start).
        t.Advance(3.1);
        EXPECT_EQ(t.EnemyCount(), row.wave + (startsTwice ? 1 : 0));
        // The first wave's first enemy is the first copy made; the second
        // start's extra one comes after it (and takes the first of the level
        // manager's slots, so the slots cannot tell).
        std::string first;
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (first.empty() && g.GetComponent<game::SpawnLocation>()) first = g.name();
        });
        EXPECT_EQ(first, row.firstEnemy);
        EXPECT_EQ(Walking(t), row.civilians);
        EXPECT_EQ(gm.alwaysActiveEnemies, row.capInPlay);
    }
}

}  // namespace
}  // namespace ss::test
