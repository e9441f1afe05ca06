#pragma once
// The game's persistent key -> int32 settings: progress and flags that outlive
// a scene and a launch. Every key never written reads as the fallback (0).
//
// Each change is on disk when SetInt/DeleteAll returns, through an atomic
// replace of one small file, so a kill at any moment keeps the old or the new
// values whole. A damaged file (also one too large to be settings) is set
// aside as "<file>.damaged-<n>" and the store starts from defaults; a path
// that is not a regular file (a folder, a FIFO, a device) and a failing disk
// are logged and the store keeps its values in memory. Main thread only.
//
// One running game owns a settings file at a time: the store holds an
// advisory lock on "<file>.lock" for as long as it lives. A second game
// started on the same file says so in one line and plays on from what the
// file held, without saving, so it can neither write over the first game's
// progress nor clear the temporary files of the first game's saves.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/settings_format.h"

namespace ss {

class SettingsStore {
  public:
    // Loads `file` if it exists. An empty path keeps the values in memory only.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $STEELSTRIDE_STORE if set, else $XDG_DATA_HOME/steelstride/settings.txt,
    // else ~/.local/share/steelstride/settings.txt; empty (memory only, with an
    // error line) if no home folder can be found.
    static std::filesystem::path DefaultPath();

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();

    const std::string& Path() const { return path_; }
    // Every key and its value, in key order (a recording starts from them).
    const settings_format::Values& values() const { return values_; }

    // Called each time a change has reached the file. Where files live in
    // memory until they are flushed to lasting storage (the browser's, in
    // the web build), the front end flushes from here, so a closed tab
    // loses no save. Not called for a store kept in memory, nor when a save
    // failed or saving is off.
    void SetOnSaved(std::function<void()> saved) { onSaved_ = std::move(saved); }

    // A settings file holds a few dozen keys; anything larger is damaged.
    static constexpr size_t kMaxFileBytes = 1u << 20;

  private:
    // `owner`: this store holds the file's lock.
    void Load(bool owner);
    void Save();

    std::string path_;
    settings_format::Values values_;
    std::string buffer_;
    // The file on disk is behind memory after a failed save; the next change
    // writes everything again.
    bool unsaved_ = false;
    // A damaged file that could not be set aside is never written over.
    bool saving_disabled_ = false;
    int lock_ = -1;  // the open lock file while this store owns the file
    std::function<void()> onSaved_;
};

}  // namespace ss
