#pragma once
// The settings file in the browser's lasting storage (IndexedDB). The page
// mounts kFolder before the game starts and fills it from storage
// (web_store.js); every save is written to memory first, so each one is
// flushed on to storage as soon as it is in the file.
namespace ss {
class SettingsStore;
}

namespace ss::app {

inline constexpr const char* kWebStoreFolder = "/store";
inline constexpr const char* kWebStoreFile = "/store/settings.txt";

// Flushes `store`'s folder to storage after each of its saves.
void FlushAfterEachSave(SettingsStore& store);
// Flushes the folder now (a file other than the settings written into it).
void FlushStoreFolder();

}  // namespace ss::app
