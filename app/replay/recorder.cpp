#include "app/replay/recorder.h"

#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>

#include "app/replay/crash_flush.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/scene/world_hash.h"
#include "engine/store/settings_store.h"

namespace ss::app {

Recorder::Recorder(const RecordingHeader& header, std::optional<std::string> file,
                   std::string flushPath)
    : file_(std::move(file)), flushPath_(std::move(flushPath)), errorsSeen_(log::ErrorCount()) {
    text_.Append(FormatHeader(header));
    // The handler can make no folder: the one it writes into is made now.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(flushPath_).parent_path(), ec);
    WatchForCrashes({&text_, &frames_, &pending_}, flushPath_);
}

Recorder::~Recorder() {
    StopWatchingForCrashes();
}

void Recorder::WritePendingFrames() {
    const int64_t pending = pending_.load();
    if (pending == 0) return;
    text_.Append("frames " + std::to_string(pending) + "\n");
    pending_.store(0);
}

void Recorder::Note(std::string_view line) {
    if (finished_) return;
    WritePendingFrames();
    text_.Append(line);
    text_.Append("\n");
}

std::string Recorder::Snapshot(const std::string& last) const {
    std::string text = text_.Copy();
    if (const int64_t pending = pending_.load(); pending > 0)
        text += "frames " + std::to_string(pending) + "\n";
    return text + last;
}

void Recorder::FrameDone(Engine& engine) {
    if (finished_) return;
    const int64_t frames = frames_.load() + 1;
    pending_.store(pending_.load() + 1);
    frames_.store(frames);
    if (frames % kCheckpointFrames == 0) {
        WritePendingFrames();
        text_.Append("checkpoint " + std::to_string(frames) + " " + HashText(WorldHash(engine)) +
                     "\n");
    }
    if (const uint64_t errors = log::ErrorCount(); errors != errorsSeen_) {
        // The safe point: whole frames only, and the world as they left it.
        const std::string last =
            "error " + std::to_string(frames) + " " + HashText(WorldHash(engine)) + "\n";
        std::string why;
        const bool ok = file_write::IsWritablePath(flushPath_, why) &&
                        file_write::WriteAll(flushPath_, Snapshot(last), why);
        if (!flushed_ || !ok)
            log::Info(ok ? "steelstride: the recording of this run up to that error is in " +
                               flushPath_ + " (docs/replay.md says how to send it)"
                         : "steelstride: cannot write the recording of this run to " + flushPath_ +
                               ": " + why);
        flushed_ = flushed_ || ok;
        errorsSeen_ = log::ErrorCount();
        if (ok && onWritten_) onWritten_(flushPath_);
    }
    if (crashAfter_ && frames == *crashAfter_) std::raise(SIGABRT);
}

bool Recorder::Finish(Engine& engine) {
    if (finished_) return true;
    finished_ = true;
    StopWatchingForCrashes();
    WritePendingFrames();
    text_.Append("end " + std::to_string(frames_.load()) + " " + HashText(WorldHash(engine)) +
                 "\n");
    // A run that logged an error leaves its whole recording where the log
    // line said, not only the part up to the error.
    const std::optional<std::string> target = file_      ? file_
                                              : flushed_ ? std::optional(flushPath_)
                                                         : std::nullopt;
    if (!target) return true;
    std::string why;
    if (!file_write::IsWritablePath(*target, why) ||
        !file_write::WriteAll(*target, text_.Copy(), why)) {
        log::Error("steelstride: cannot write the recording '" + *target + "': " + why);
        return false;
    }
    if (onWritten_) onWritten_(*target);
    if (file_)
        log::Info("steelstride: recorded " + std::to_string(frames_.load()) + " frames to " +
                  *target);
    return true;
}

std::string DefaultFlushPath(const std::string& storePath) {
    std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
    if (storePath.empty()) folder = SettingsStore::DefaultPath().parent_path();
    if (folder.empty()) folder = std::filesystem::temp_directory_path();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::strftime(name, sizeof name, "recording-%Y%m%d-%H%M%S", &utc);
    return (folder / (std::string(name) + "-" + std::to_string(::getpid()) + ".txt")).string();
}

}  // namespace ss::app
