#include "engine/store/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace ss {
namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path HomeFolder() {
    if (const std::string_view home = Env("HOME"); !home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : path_(file.string()) {
    if (!path_.empty()) Load();
}

std::filesystem::path SettingsStore::DefaultPath() {
    if (const std::string_view store = Env("STEELSTRIDE_STORE"); !store.empty()) return store;
    const std::filesystem::path tail = std::filesystem::path("steelstride") / "settings.txt";
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const std::filesystem::path data = Env("XDG_DATA_HOME"); data.is_absolute())
        return data / tail;
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        log::Error("settings store: no home folder found; settings will not be kept");
        return {};
    }
    return home / ".local" / "share" / tail;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else if (!unsaved_) {
        return;
    }
    Save();
}

void SettingsStore::DeleteAll() {
    if (values_.empty() && !unsaved_) return;
    values_.clear();
    Save();
}

void SettingsStore::Load() {
    std::string text;
    std::string problem;
    const atomic_file::ReadResult read = atomic_file::ReadAll(path_, kMaxFileBytes, text, problem);
    if (read == atomic_file::ReadResult::NotRegular) {
        // A folder, a FIFO or a device named by mistake is neither read nor
        // replaced: saving would rename a file over it.
        saving_disabled_ = true;
        log::Error("settings store: " + path_ + ": " + problem +
                   "; keeping the settings in memory only");
        return;
    }
    atomic_file::RemoveStaleTemporaries(path_);
    switch (read) {
        case atomic_file::ReadResult::NotRegular:
        case atomic_file::ReadResult::Missing:
            return;
        case atomic_file::ReadResult::Ok:
            if (settings_format::Decode(text, values_, problem)) return;
            break;
        case atomic_file::ReadResult::Failed:
            break;
    }
    values_.clear();
    std::filesystem::path moved_to;
    std::string move_error;
    if (atomic_file::MoveAside(path_, moved_to, move_error)) {
        log::Error("settings store: " + path_ + " is damaged (" + problem + "); moved it to " +
                   moved_to.string() + " and starting from defaults");
        return;
    }
    // Writing over the only copy of the player's progress would lose it for good.
    saving_disabled_ = true;
    log::Error("settings store: " + path_ + " is damaged (" + problem +
               ") and could not be moved aside (" + move_error +
               "); starting from defaults without saving");
}

void SettingsStore::Save() {
    if (path_.empty() || saving_disabled_) return;
    settings_format::Encode(values_, buffer_);
    std::string error;
    if (atomic_file::Replace(path_, buffer_, error)) {
        unsaved_ = false;
        return;
    }
    unsaved_ = true;
    log::Error("settings store: cannot save " + path_ + " (" + error +
               "); keeping the values in memory");
}

}  // namespace ss
