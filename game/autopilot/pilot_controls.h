#pragma once
// The shipped interface as the autopilot finds it: the paths of the buttons
// it presses and holds, and whether one is on the screen and takes presses.
namespace ss {
class Scene;
}

namespace ss::game::pilot {

inline constexpr const char* kConsentYes = "/Canvas/Dialog/Yes Button";
inline constexpr const char* kPlay = "/Canvas/Play";
inline constexpr const char* kStoryOk = "/Canvas/StoryPanel/OkButton";
inline constexpr const char* kResume = "/Canvas/PausePanel/Resume";
inline constexpr const char* kWinPanel = "/Canvas/WinPanel";
inline constexpr const char* kNext = "/Canvas/WinPanel/Next";
inline constexpr const char* kRestart = "/Canvas/LosePanel/Restart";
inline constexpr const char* kLosePanel = "/Canvas/LosePanel";
inline constexpr const char* kFire = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Fire";
inline constexpr const char* kMissile =
    "/Canvas/ControlCanvas/PlayerControls/RobotControls/Missile";
inline constexpr const char* kStomp = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Stomp";
inline constexpr const char* kCrouch =
    "/Canvas/ControlCanvas/PlayerControls/RobotControls/Crouching";
inline constexpr const char* kKick = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Kick";
inline constexpr const char* kWhack = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Whack";
inline constexpr const char* kAdClose = "/FullScreenAd/Card/Close";
inline constexpr const char* kToCar = "/Canvas/ControlCanvas/TransformButtons/ToCar";
inline constexpr const char* kToBeast = "/Canvas/ControlCanvas/TransformButtons/ToBeast";
inline constexpr const char* kToRobot = "/DriveCanvas/ToRobot";
inline constexpr const char* kGas = "/DriveCanvas/Gas";
inline constexpr const char* kBrake = "/DriveCanvas/Brake";
inline constexpr const char* kSteerLeft = "/DriveCanvas/Left";
inline constexpr const char* kSteerRight = "/DriveCanvas/Right";
inline constexpr const char* kTiger = "/Canvas/ControlCanvas/PlayerControls/TigerControls/";
inline constexpr const char* kCroc = "/Canvas/ControlCanvas/PlayerControls/CrocControls/";

// The object at `path` is there and showing.
bool Shown(Scene& scene, const char* path);
// Showing and taking presses (a move's button is not while it refills).
bool Ready(Scene& scene, const char* path);

}  // namespace ss::game::pilot
