// A session started at a later level opens it as a saved game that got
// there would have it: the padlocks, the powers the starts of the levels
// before it granted (at most one a start), their highlight flags and the
// flags of a player who changed into the beast on them.
#include "game/autopilot/level_reached.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/store/settings_store.h"

namespace ss::test {
namespace {

using game::OpenLevelAsReached;
using game::StoredKey;

TEST(LevelReached, WritesWhatTheLevelsBeforeItWouldHaveWritten) {
    struct Case {
        int level;
        std::vector<StoredKey> keys;
    };
    const Case cases[] = {
        {1, {}},
        {2, {{"UnlockedLevels", 1}}},
        {3, {{"UnlockedLevels", 2}}},
        // Level 3 (index 2) gave the first power and its highlight.
        {4, {{"UnlockedLevels", 3}, {"RobPower0", 1}, {"RoboStrength", 1}, {"UnlockAnim0", 1}}},
        {5, {{"UnlockedLevels", 4}, {"RobPower0", 1}, {"RoboStrength", 1}, {"UnlockAnim0", 1}}},
        // Level 7 (index 6) gave power 2, the beast, and a switch into it
        // there writes the highlight's flag.
        {8,
         {{"UnlockedLevels", 7},
          {"RobPower0", 1},
          {"RobPower2", 1},
          {"RoboStrength", 2},
          {"UnlockAnim0", 1},
          {"UnlockAnim2", 1}}},
        // Level 8 (index 7) gave power 1 and its highlight.
        {9,
         {{"UnlockedLevels", 8},
          {"RobPower0", 1},
          {"RobPower1", 1},
          {"RobPower2", 1},
          {"RoboStrength", 3},
          {"UnlockAnim0", 1},
          {"UnlockAnim1", 1},
          {"UnlockAnim2", 1}}},
        {10,
         {{"UnlockedLevels", 9},
          {"RobPower0", 1},
          {"RobPower1", 1},
          {"RobPower2", 1},
          {"RoboStrength", 3},
          {"UnlockAnim0", 1},
          {"UnlockAnim1", 1},
          {"UnlockAnim2", 1}}},
        // Level 10 (index 9) gave the last power, and a beast there opens
        // the tiger's left attack.
        {11,
         {{"UnlockedLevels", 10},
          {"RobPower0", 1},
          {"RobPower1", 1},
          {"RobPower2", 1},
          {"RobPower3", 1},
          {"RoboStrength", 4},
          {"UnlockAnim0", 1},
          {"UnlockAnim1", 1},
          {"UnlockAnim2", 1},
          {"UnlockAnim3", 1}}},
        {20,
         {{"UnlockedLevels", 19},
          {"RobPower0", 1},
          {"RobPower1", 1},
          {"RobPower2", 1},
          {"RobPower3", 1},
          {"RoboStrength", 4},
          {"UnlockAnim0", 1},
          {"UnlockAnim1", 1},
          {"UnlockAnim2", 1},
          {"UnlockAnim3", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SettingsStore store{std::filesystem::path()};
        EXPECT_EQ(OpenLevelAsReached(store, c.level), c.keys);
        for (const StoredKey& k : c.keys) EXPECT_EQ(store.GetInt(k.key), k.value) << k.key;
        // Opened again: nothing more to write, no power counted twice.
        EXPECT_EQ(OpenLevelAsReached(store, c.level), std::vector<StoredKey>{});
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0) << "the level to play is level select's";
    }
}

TEST(LevelReached, AStoreThatGotFartherKeepsWhatItHas) {
    SettingsStore store{std::filesystem::path()};
    store.SetInt("UnlockedLevels", 12);
    store.SetInt("RobPower0", 1);
    store.SetInt("RoboStrength", 1);
    store.SetInt("UnlockAnim0", 1);
    store.SetInt("LevelPoints", 4000);
    // Power 0 is held: level 7's start gives power 2 only, one strength more.
    EXPECT_EQ(OpenLevelAsReached(store, 8),
              (std::vector<StoredKey>{{"RobPower2", 1}, {"RoboStrength", 2}, {"UnlockAnim2", 1}}));
    EXPECT_EQ(store.GetInt("UnlockedLevels"), 12);
    EXPECT_EQ(store.GetInt("LevelPoints"), 4000);
}

}  // namespace
}  // namespace ss::test
