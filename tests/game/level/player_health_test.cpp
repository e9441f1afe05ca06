#include <functional>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;

// Reads the object's own flag, so a hidden parent does not change the answer.
bool WarningShown(GameManager& gm) {
    return gm.warning->gameObject().activeSelf();
}

TEST(PlayerHealth, TwoHitsInOneSecondShowTheWarningUntilTwoSecondsAfterTheFirst) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameManager& gm = t.gm();
    gm.playerHealth = 25.0f;
    gm.ReducePlayerHealth(10.0f);
    EXPECT_TRUE(WarningShown(gm));
    t.Advance(1.0);
    gm.ReducePlayerHealth(10.0f);
    EXPECT_EQ(gm.playerHealth, 5.0f);
    EXPECT_EQ(gm.HealthSlider->value(), 5.0f);
    t.Advance(0.9);
    EXPECT_TRUE(WarningShown(gm));
    t.Advance(0.2);
    EXPECT_FALSE(WarningShown(gm)) << "hidden 2 s after the first hit";
    EXPECT_FALSE(gm.gameOver);
    EXPECT_TRUE(gm.deadOnce);
}

// Each level takes its share of every hit, as its content gives it: the
// shipped levels 1 to 15 take all of it, the last ones less (docs/levels.md).
TEST(PlayerHealth, EachLevelTakesItsShareOfAHit) {
    struct Case {
        int level;
        float share;
    };
    for (const Case& c :
         {Case{0, 1.0f}, Case{14, 1.0f}, Case{15, 0.85f}, Case{18, 0.75f}, Case{19, 0.65f}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        GameplayTest t;
        ASSERT_TRUE(t.Play(c.level));
        GameManager& gm = t.gm();
        ASSERT_NE(gm.levelStats.get(), nullptr);
        EXPECT_FLOAT_EQ(gm.levelStats->damageTaken, c.share);
        gm.playerHealth = 100.0f;
        gm.ReducePlayerHealth(20.0f);
        EXPECT_FLOAT_EQ(gm.playerHealth, 100.0f - 20.0f * c.share);
        EXPECT_FLOAT_EQ(gm.HealthSlider->value(), gm.playerHealth);
    }
}

TEST(PlayerHealth, ReachingExactlyZeroIsDeathAndTheLosePanelFollowsOnceTwoAndAHalfSecondsLater) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameManager& gm = t.gm();
    t.Advance(0.5);
    gm.playerHealth = 30.0f;
    gm.ReducePlayerHealth(30.0f);
    EXPECT_TRUE(gm.gameOver);
    EXPECT_FALSE(gm.deadOnce);
    EXPECT_FALSE(t.Active("/Canvas/ControlCanvas/PlayerControls/RobotControls"));
    EXPECT_FALSE(t.Object("/Canvas/ControlCanvas/PlayerControls/TigerControls").activeSelf());
    EXPECT_FALSE(t.Object("/Canvas/ControlCanvas/PlayerControls/CrocControls").activeSelf());

    // Further damage keeps lowering and warning; the death steps do not repeat.
    t.Advance(1.0);
    gm.ReducePlayerHealth(5.0f);
    EXPECT_EQ(gm.playerHealth, -5.0f);
    EXPECT_TRUE(WarningShown(gm));
    t.Advance(1.4);
    EXPECT_FALSE(t.Active("/Canvas/LosePanel"));
    t.Advance(0.2);
    EXPECT_TRUE(t.Active("/Canvas/LosePanel"));
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    EXPECT_EQ(gm.myAudio->lastPlayed(), "lose");
    t.Advance(5.0);
    EXPECT_FALSE(t.Active("/Canvas/WinPanel"));
}

TEST(PlayerHealth, OnlyTheRobotFormFallsAndLeavesABlast) {
    // Without robot controls on the active form, death fires no trigger and
    // spawns no blast.
    ContentCopy content;
    content.Edit("GamePlay", [](nlohmann::ordered_json& scene) {
        auto& comps = ObjectAt(scene, "/Players/Robot")["components"];
        for (size_t i = comps.size(); i-- > 0;) {
            if (comps[i]["type"] == "PlayerShootingControls" || comps[i]["type"] == "HoldToFire")
                comps.erase(i);
            else if (comps[i]["type"] == "Animator")
                comps[i].erase("controller");  // its clips call the robot controls
        }
        // And the move buttons that call them.
        std::function<void(nlohmann::ordered_json&)> unbind = [&](nlohmann::ordered_json& j) {
            if (j.is_object()) {
                if (j.value("type", "") == "Button" && j.contains("onClickTargets") &&
                    j["onClickTargets"].dump().find("/Players/Robot\"") != std::string::npos) {
                    j.erase("onClickTargets");
                    j.erase("onClick");
                }
                for (auto& [k, v] : j.items()) unbind(v);
            } else if (j.is_array()) {
                for (auto& v : j) unbind(v);
            }
        };
        unbind(scene);
    });
    GameplayTest t(&content);
    ASSERT_TRUE(t.Play(1));
    GameManager& gm = t.gm();
    gm.ReducePlayerHealth(1000.0f);
    EXPECT_EQ(gm.robotPlayer->GetComponent<Animator>()->TriggerCount("Death"), 0);
    int blasts = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) { blasts += g.name() == "Blast"; });
    EXPECT_EQ(blasts, 0);
}

}  // namespace
}  // namespace ss::test
