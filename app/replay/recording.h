#pragma once
// A recording of a run, as text (docs/replay.md): a header that says where
// the run started (format, build, simulation version, content hash, seed,
// start scene and level, ads, screen and the settings store's content), the
// input lines at the frames they came before, a world hash checkpoint every
// kCheckpointFrames frames, and an end line with the final hash. A run that
// hit an error ends with an `error` line instead, one that crashed with a
// `crash` line; a file with none of the three was cut short.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/settings_format.h"

namespace ss::app {

// Raised whenever a line's meaning changes or a line kind is added.
inline constexpr int kRecordingFormat = 1;
// 10 s at the fixed frame time.
inline constexpr int64_t kCheckpointFrames = 600;
// A month of frames: a replay, which runs every frame its file names, is
// held to that.
inline constexpr int64_t kMostRecordedFrames = int64_t{60} * 60 * 60 * 24 * 31;
// Hours of play by hand stay far below this.
inline constexpr size_t kMaxRecordingBytes = 64u << 20;

struct RecordingHeader {
    int format = kRecordingFormat;
    std::string build;
    int simulation = 0;
    uint64_t content = 0;  // ContentHash of the content folder
    uint64_t seed = 1;
    std::string run;         // what played: "window", "headless", "autopilot", "monkey"
    std::string scene;       // --scene, or "0"
    int level = 0;           // the level the run set out to play (1 to 20)
    std::string ads;         // --ads, or "default"
    bool adsStayUp = false;  // full-screen ads wait for their close button (a window)
    std::string platform;    // --platform, or "default"
    int screenWidth = 1280, screenHeight = 720;
    settings_format::Values store;
};

struct RecordedLine {
    int number = 0;  // in the file, from 1
    std::string text;
};

struct Recording {
    enum class Ending { End, Error, Crash };
    RecordingHeader header;
    std::vector<RecordedLine> body;  // input, frames and checkpoint lines, in order
    Ending ending = Ending::End;
    int64_t endFrame = 0;
    int endLine = 0;
    uint64_t endHash = 0;  // End and Error
    int signal = 0;        // Crash
};

// The header as the file starts.
std::string FormatHeader(const RecordingHeader& header);
// The line that starts the input, after the header.
inline constexpr std::string_view kInputLine = "input";

// False with one line in `error` ("line 7: ...", "it ends at line 80 without
// its end line: the recording was cut short") when the text is no whole
// recording. Versions and hashes are not compared here.
bool ParseRecording(std::string_view text, Recording& out, std::string& error);

std::string HashText(uint64_t hash);  // 16 hex digits
// A store key as a word of a line: '%', blanks and line ends escaped as %XX.
std::string EscapeWord(std::string_view word);
bool UnescapeWord(std::string_view word, std::string& out);

}  // namespace ss::app
