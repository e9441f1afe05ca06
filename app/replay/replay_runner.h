#pragma once
// --replay FILE: plays a recorded run again from the start its header names
// (the seed, the settings store, the ads, the screen) with its input lines at
// their frames, and checks the world hash at every checkpoint and at the end.
// The first hash that differs stops the replay with the frame, the time and
// both hashes (exit 1); a replay that matches them all exits 0.
#include <ostream>
#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/replay/input_lines.h"
#include "app/replay/recording.h"

namespace ss::app {

class ScenarioView;

class ReplayRunner final : public Frontend {
  public:
    ReplayRunner(std::string file, Recording recording, std::vector<InputLine> lines,
                 std::ostream& out, std::ostream& err);
    int Run(Application& app) override;
    // Null: headless; a window shows every frame.
    void SetView(ScenarioView* view) { view_ = view; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    Recording recording_;
    std::vector<InputLine> lines_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioView* view_ = nullptr;
};

// The input lines of a parsed recording, checked whole: every line parses,
// each checkpoint names the frame the lines before it reach, the frames add
// up to the end line's, and that is at most kMostRecordedFrames. False with
// one line in `error` ("line 12: ...").
bool ReadInputLines(const Recording& recording, std::vector<InputLine>& lines, std::string& error);

// Reads and checks a recording for this build: false with one line in
// `error` when it cannot be replayed here (unreadable, cut short, another
// format, simulation version or content).
bool LoadRecording(const std::string& file, const std::string& contentRoot, Recording& recording,
                   std::vector<InputLine>& lines, std::string& error);

}  // namespace ss::app
