#pragma once
// Writes down a run as it plays (recording.h): every front end notes the
// input it sends before a frame and reports each frame done. The recording
// is kept in memory; at the end it goes to --record's file. When an error
// line is logged it is written, at the end of that frame, to its flush path
// (--record's file, else a file beside the settings file), and a log line
// names it; on a crash the signal handler writes it there (crash_flush.h).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/replay/crash_safe_text.h"
#include "app/replay/recording.h"

namespace ss {
class Engine;
}

namespace ss::app {

class Recorder {
  public:
    // `file`: --record's path (checked by the caller); `flushPath`: where an
    // error or a crash writes the recording so far.
    Recorder(const RecordingHeader& header, std::optional<std::string> file, std::string flushPath);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // An input line sent before the next frame.
    void Note(std::string_view line);
    // After every frame: checkpoints, and the safe point for error flushes.
    void FrameDone(Engine& engine);
    // The end line, written to the file. False when it cannot be written,
    // said in one error line.
    bool Finish(Engine& engine);

    int64_t frames() const { return frames_.load(); }
    const std::string& flushPath() const { return flushPath_; }
    // Called with the path each time a recording has reached its file at an
    // error line: a platform whose files live in memory until flushed (the
    // browser's storage) keeps it from there.
    void SetOnWritten(std::function<void(const std::string& path)> onWritten) {
        onWritten_ = std::move(onWritten);
    }
    // For tests of the crash flush only: raise SIGABRT after that many frames.
    void CrashAfterFrames(int64_t frames) { crashAfter_ = frames; }

  private:
    void WritePendingFrames();
    // The text so far with `last` after it.
    std::string Snapshot(const std::string& last) const;

    CrashSafeText text_;
    std::atomic<int64_t> frames_{0};
    std::atomic<int64_t> pending_{0};  // frames not yet in a `frames` line
    std::optional<std::string> file_;
    std::string flushPath_;
    uint64_t errorsSeen_ = 0;
    bool flushed_ = false;
    bool finished_ = false;
    std::optional<int64_t> crashAfter_;
    std::function<void(const std::string&)> onWritten_;
};

// Where a run's recording goes when it hits an error or crashes and no
// --record file was given: "recording-YYYYMMDD-HHMMSS-PID.txt" in the folder
// of the settings file (or of the default one when the settings are kept in
// memory).
std::string DefaultFlushPath(const std::string& storePath);

}  // namespace ss::app
