#pragma once
// What the saved progress gains when a level starts and when the robot
// first changes into a beast: the robot's powers and the unlock highlights'
// flags. The in-level interface and the form switch apply these as they
// happen; a session that opens a later level applies them for the levels
// before it, so it starts with what a player who got there would hold.
namespace ss {
class SettingsStore;
}

namespace ss::game {

// The power (0..3) a start of level index `level` grants, stored as 1 with
// one more "RoboStrength"; -1 when it grants none. At most one a start, by
// the first matching rule.
int GrantLevelStartPower(SettingsStore& store, int level);

// The highlight flags ("UnlockAnim0", "UnlockAnim1") a start of `level`
// stores, and which highlights it shows.
struct LevelStartHighlights {
    bool power0 = false;  // the first start of level index 2
    bool power1 = false;  // every start of level index 7
};
LevelStartHighlights StoreLevelStartHighlights(SettingsStore& store, int level);

// The flags ("UnlockAnim2", "UnlockAnim3") a completed change into the
// beast on level index `level` stores; true when it shows highlight 2.
bool StoreBeastSwitchFlags(SettingsStore& store, int level);

}  // namespace ss::game
