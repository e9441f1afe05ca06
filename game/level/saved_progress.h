#pragma once
// Every settings-store key the game uses. All values are int32 and read with
// the default 0; flags are only ever written as 1.
#include <string>

namespace ss::game::progress {

// Level index (0..19) of the level to play.
inline constexpr const char* kCurrentLevel = "CurrentLevel";
// Highest level index level select offers.
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";
// Highest unlocked index as the level strip reads it; level select keeps it
// equal to "UnlockedLevels".
inline constexpr const char* kUnlocked = "Unlocked";
// Lifetime sum of the points of won levels.
inline constexpr const char* kLevelPoints = "LevelPoints";
// Number of powers granted (0..4).
inline constexpr const char* kRoboStrength = "RoboStrength";
// Tutorial clips ran once; the skip button is offered.
inline constexpr const char* kSkip = "Skip";
// Ads suppressed at the menus and in the level interface.
inline constexpr const char* kRemoveAds = "RemoveAds";
// Ads suppressed inside the ad manager.
inline constexpr const char* kRemoveAD = "RemoveAD";
// Level index + 1 of the level whose opening story was last read to its
// end (0: none); playing that level again shows a reminder line instead.
inline constexpr const char* kStorySeenLevel = "StorySeenLevel";
// The first-run consent dialog was accepted.
inline constexpr const char* kIsFirstTime = "IsFirstTime";

// "RobPower0".."RobPower3": power i granted.
inline std::string RobPower(int i) {
    return "RobPower" + std::to_string(i);
}
// "UnlockAnim0".."UnlockAnim3": the unlock highlight of power i was shown.
inline std::string UnlockAnim(int i) {
    return "UnlockAnim" + std::to_string(i);
}

}  // namespace ss::game::progress
