#include "app/replay/replay_runner.h"

#include <cstdio>

#include "app/application.h"
#include "app/autopilot/pilot_touch.h"
#include "app/replay/build_id.h"
#include "app/replay/content_hash.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/game_pause.h"
#include "app/window/window_input.h"
#include "engine/core/file_read.h"
#include "engine/scene/engine.h"
#include "engine/scene/world_hash.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/ui_system.h"
#include "game/autopilot/autopilot.h"
#include "game/settings/player_settings.h"
#include "game/simulation_version.h"
#include "kits/ads/ad_networks.h"

namespace ss::app {

namespace {

std::string Seconds(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(frames) * Application::kFrameTime);
    return text;
}

}  // namespace

bool ReadInputLines(const Recording& recording, std::vector<InputLine>& lines, std::string& error) {
    lines.clear();
    lines.reserve(recording.body.size());
    int64_t frames = 0;
    for (const RecordedLine& l : recording.body) {
        InputLine line;
        std::string why;
        if (!ParseInputLine(l.text, line, why)) {
            error = "line " + std::to_string(l.number) + ": " + why;
            return false;
        }
        line.line = l.number;
        if (line.kind == InputLine::Kind::Frames) {
            if (line.count > kMostRecordedFrames - frames) {
                error = "line " + std::to_string(l.number) + ": more than " +
                        std::to_string(kMostRecordedFrames) + " frames in all";
                return false;
            }
            frames += line.count;
        }
        if (line.kind == InputLine::Kind::Checkpoint && line.count != frames) {
            error = "line " + std::to_string(l.number) + ": a checkpoint of frame " +
                    std::to_string(line.count) + " after " + std::to_string(frames) + " frames";
            return false;
        }
        lines.push_back(std::move(line));
    }
    if (frames != recording.endFrame) {
        error = "line " + std::to_string(recording.endLine) + ": the recording ends after frame " +
                std::to_string(recording.endFrame) + ", its input after frame " +
                std::to_string(frames);
        return false;
    }
    return true;
}

bool LoadRecording(const std::string& file, const std::string& contentRoot, Recording& recording,
                   std::vector<InputLine>& lines, std::string& error) {
    const std::string refused = "steelstride: cannot replay '" + file + "': ";
    std::string text, why;
    if (file_read::ReadAll(file, kMaxRecordingBytes, text, why) != file_read::Status::Ok) {
        error = refused + why;
        return false;
    }
    if (!ParseRecording(text, recording, why)) {
        error = refused + why;
        return false;
    }
    const RecordingHeader& h = recording.header;
    if (h.format != kRecordingFormat) {
        error = refused + "it is a recording of format " + std::to_string(h.format) +
                ", this build reads format " + std::to_string(kRecordingFormat);
        return false;
    }
    if (h.simulation != game::kSimulationVersion) {
        error = refused + "it was recorded by simulation version " + std::to_string(h.simulation) +
                " (build " + h.build + "), this build plays version " +
                std::to_string(game::kSimulationVersion) +
                ": the same input would play differently";
        return false;
    }
    uint64_t content = 0;
    if (!ContentHash(contentRoot, content, why)) {
        error = refused + why;
        return false;
    }
    if (content != h.content) {
        error = refused + "it was recorded on other content (content hash " + HashText(h.content) +
                ", the content folder '" + contentRoot + "' hashes to " + HashText(content) + ")";
        return false;
    }
    if (!ReadInputLines(recording, lines, why)) {
        error = refused + why;
        return false;
    }
    return true;
}

ReplayRunner::ReplayRunner(std::string file, Recording recording, std::vector<InputLine> lines,
                           std::ostream& out, std::ostream& err)
    : file_(std::move(file)),
      recording_(std::move(recording)),
      lines_(std::move(lines)),
      out_(out),
      err_(err) {}

int ReplayRunner::Run(Application& app) {
    Engine& engine = app.engine();
    const RecordingHeader& h = recording_.header;
    // What the recorded front end set before its first frame.
    UiSystem::Of(engine).SetScreenPixels(glm::vec2(h.screenWidth, h.screenHeight));
    if (h.adsStayUp) ads::AdNetworks::Of(engine).SetOnScreen(true);
    // The window's input code, with no devices of its own: the recorded
    // events are its only source.
    WindowInput input(engine, /*openControllers=*/false);
    WindowInput::Requests ignored;
    int64_t frame = 0;
    int checkpoints = 0;
    const std::string where = "replay " + file_ + ": ";
    auto diverged = [&](int line, int64_t at, uint64_t recorded, uint64_t replayed) {
        err_ << where << "line " << line << ": the world differs after frame " << at << " ("
             << Seconds(at) << " s): recorded " << HashText(recorded) << ", replayed "
             << HashText(replayed) << " (recorded by build " << h.build << ", this is " << BuildId()
             << ")\n";
        out_ << WorldHashLine(engine) << "\n";
        return 1;
    };
    for (const InputLine& l : lines_) {
        using Kind = InputLine::Kind;
        switch (l.kind) {
            case Kind::Frames:
                for (int64_t i = 0; i < l.count; ++i, ++frame) {
                    if (view_)
                        view_->Frame(engine);
                    else
                        engine.Frame(Application::kFrameTime);
                }
                break;
            case Kind::Checkpoint: {
                if (l.count != frame) {
                    err_ << where << "line " << l.line << ": a checkpoint of frame " << l.count
                         << " comes after " << frame << " frames\n";
                    return 2;
                }
                const uint64_t hash = WorldHash(engine);
                if (hash != l.hash) return diverged(l.line, frame, l.hash, hash);
                ++checkpoints;
                break;
            }
            case Kind::Axis:
                engine.input().SetAxis(l.name, l.value);
                break;
            case Kind::Button:
                engine.input().SetButton(l.name, l.down);
                break;
            case Kind::Press:
            case Kind::Hold:
            case Kind::Release: {
                game::PilotTouch t;
                t.kind = l.kind == Kind::Press  ? game::PilotTouch::Kind::Press
                         : l.kind == Kind::Hold ? game::PilotTouch::Kind::Hold
                                                : game::PilotTouch::Kind::Release;
                t.name = l.name;
                SendPilotTouch(engine, t);
                break;
            }
            case Kind::Pointer: {
                PointerInput& pointer = UiSystem::Of(engine).pointer();
                if (l.phase == InputLine::Phase::Down)
                    pointer.Down(l.id, l.at);
                else if (l.phase == InputLine::Phase::Move)
                    pointer.Move(l.id, l.at);
                else
                    pointer.Up(l.id, l.at);
                break;
            }
            case Kind::WindowEvent:
                input.Handle(l.event, ignored);
                break;
            case Kind::PadAdded:
                input.AttachController(l.id);
                break;
            case Kind::Screen:
                input.SetWindowSize(l.units, l.pixels);
                UiSystem::Of(engine).SetScreenPixels(glm::vec2(l.pixels));
                break;
            case Kind::FocusLost:
                input.ReleaseAll();
                PauseGame(engine);
                break;
            case Kind::LetGo:
                input.ReleaseAll();
                break;
            case Kind::Fullscreen:
                game::PlayerSettings::Of(engine).Step(game::Setting::Fullscreen, 1);
                break;
        }
    }
    if (frame != recording_.endFrame) {
        err_ << where << "the recording ends after frame " << recording_.endFrame
             << ", its input after frame " << frame << "\n";
        return 2;
    }
    if (recording_.ending == Recording::Ending::Crash) {
        err_ << where << "the recorded run crashed (signal " << recording_.signal
             << ") in the frame after frame " << frame << " (" << Seconds(frame)
             << " s); the replay got there without crashing, " << checkpoints
             << " checkpoint(s) matched\n";
        out_ << WorldHashLine(engine) << "\n";
        return 1;
    }
    const uint64_t hash = WorldHash(engine);
    if (hash != recording_.endHash)
        return diverged(recording_.endLine, frame, recording_.endHash, hash);
    out_ << where << frame << " frames (" << Seconds(frame) << " s), " << checkpoints
         << " checkpoint(s) and the "
         << (recording_.ending == Recording::Ending::Error ? "hash at the recorded error"
                                                           : "final hash")
         << " match\n";
    out_ << WorldHashLine(engine) << "\n";
    return 0;
}

}  // namespace ss::app
