#include "game/level/power_grants.h"

#include "engine/store/settings_store.h"
#include "game/level/saved_progress.h"

namespace ss::game {

int GrantLevelStartPower(SettingsStore& store, int level) {
    auto lacks = [&](int power) { return store.GetInt(progress::RobPower(power)) == 0; };
    int grant = -1;
    if (level == 2 && lacks(0))
        grant = 0;
    else if (level == 7 && lacks(1))
        grant = 1;
    else if (level >= 6 && level <= 8 && lacks(2))
        grant = 2;
    else if (level >= 9 && lacks(3))
        grant = 3;
    if (grant < 0) return -1;
    store.SetInt(progress::RobPower(grant), 1);
    store.SetInt(progress::kRoboStrength, store.GetInt(progress::kRoboStrength) + 1);
    return grant;
}

LevelStartHighlights StoreLevelStartHighlights(SettingsStore& store, int level) {
    LevelStartHighlights shown;
    if (level == 2 && store.GetInt(progress::UnlockAnim(0)) == 0) {
        store.SetInt(progress::UnlockAnim(0), 1);
        shown.power0 = true;
    }
    if (level == 7) {
        if (store.GetInt(progress::UnlockAnim(1)) == 0) store.SetInt(progress::UnlockAnim(1), 1);
        shown.power1 = true;
    }
    return shown;
}

bool StoreBeastSwitchFlags(SettingsStore& store, int level) {
    bool shown = false;
    if (level > 5 && store.GetInt(progress::UnlockAnim(2)) == 0) {
        store.SetInt(progress::UnlockAnim(2), 1);
        shown = true;
    }
    if (level > 8 && store.GetInt(progress::UnlockAnim(3)) == 0)
        store.SetInt(progress::UnlockAnim(3), 1);
    return shown;
}

}  // namespace ss::game
