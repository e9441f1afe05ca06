#include "game/autopilot/level_reached.h"

#include <algorithm>
#include <array>

#include "engine/store/settings_store.h"
#include "game/level/power_grants.h"
#include "game/level/saved_progress.h"

namespace ss::game {

std::vector<StoredKey> OpenLevelAsReached(SettingsStore& store, int levelNumber) {
    namespace p = progress;
    const std::array<std::string, 10> keys = {
        p::kUnlockedLevels, p::RobPower(0),   p::RobPower(1),   p::RobPower(2),   p::RobPower(3),
        p::kRoboStrength,   p::UnlockAnim(0), p::UnlockAnim(1), p::UnlockAnim(2), p::UnlockAnim(3)};
    std::array<int32_t, keys.size()> before{};
    for (size_t i = 0; i < keys.size(); ++i) before[i] = store.GetInt(keys[i]);

    const int reached = std::clamp(levelNumber, 1, 20) - 1;  // a level index
    if (store.GetInt(p::kUnlockedLevels) < reached) store.SetInt(p::kUnlockedLevels, reached);
    for (int level = 0; level < reached; ++level) {
        GrantLevelStartPower(store, level);
        StoreLevelStartHighlights(store, level);
        // The beast's flags are a switch's, not a start's: these are the
        // flags of a player who changed into the beast on every level.
        StoreBeastSwitchFlags(store, level);
    }

    std::vector<StoredKey> changed;
    for (size_t i = 0; i < keys.size(); ++i)
        if (const int32_t now = store.GetInt(keys[i]); now != before[i])
            changed.push_back({keys[i], now});
    return changed;
}

}  // namespace ss::game
