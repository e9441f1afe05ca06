#include "engine/store/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // Reached when HOME is unset or empty. A user without a passwd entry, or with an empty home
    // field, ends up with an empty path.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : path_(file.string()) {
    if (path_.empty()) return;
    const std::string lockPath = path_ + ".lock";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Where no lock file can be made (a read-only folder) nothing can be
    // saved either, and the store reports that on its own.
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(lock_);
        lock_ = -1;
        if (why == EWOULDBLOCK) {
            Load(/*owner=*/false);
            saving_disabled_ = true;
            log::Error("settings store: " + path_ +
                       " is in use by another running game; this one plays on without saving");
            return;
        }
    }
    Load(/*owner=*/true);
}

SettingsStore::~SettingsStore() {
    if (lock_ >= 0) ::close(lock_);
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
    // Setting the stored value again costs no write: with CurrentLevel at 4,
    // SetInt("CurrentLevel", 4) returns early unless the last save failed. A new key is saved even
    // with value 0, because HasKey tells it from a missing one.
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

void SettingsStore::Load(bool owner) {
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
    // Temporaries next to a file another game owns may be that game's save
    // in progress; a damaged file it owns is its own to set aside.
    if (!owner) {
        if (read != atomic_file::ReadResult::Ok || !settings_format::Decode(text, values_, problem))
            values_.clear();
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
        if (onSaved_) onSaved_();
        return;
    }
    unsaved_ = true;
    log::Error("settings store: cannot save " + path_ + " (" + error +
               "); keeping the values in memory");
}

}  // namespace ss
