#pragma once
// A session that starts at a later level opens it in the store as a saved
// game that had got there would have it: level select offers it, and the
// robot holds the powers the starts of the levels before it granted (and
// the flags of a player who changed into the beast on them), so the level
// is played with what a player who reached it has.
#include <cstdint>
#include <string>
#include <vector>

namespace ss {
class SettingsStore;
}

namespace ss::game {

struct StoredKey {
    std::string key;
    int32_t value = 0;
    bool operator==(const StoredKey&) const = default;
};

// Opens level `levelNumber` (the number a player sees, 1 to 20) in `store`:
// "UnlockedLevels" raised to `levelNumber` - 1, then, for every level before
// it in turn, what its start grants and what a completed change into the
// beast on it stores. Keys already written stay as they are where a rule
// would not change them. The keys it changed, with their values now, in a
// fixed order.
std::vector<StoredKey> OpenLevelAsReached(SettingsStore& store, int levelNumber);

}  // namespace ss::game
