#pragma once
// The input lines of a recording: what every kind of player sends the game
// before a frame, written as text and read back.
//
//   axis NAME VALUE          a virtual axis (the autopilot, the monkey)
//   button NAME 0|1          a virtual button (the monkey)
//   press|hold|release PATH  a finger on an interface object (the autopilot)
//   pointer down|move|up ID X Y   a pointer at a pixel (the monkey)
//   key down|up SYM MOD REPEAT    the window's keys, as SDL sends them
//   mouse down|up BUTTON X Y, mouse move X Y STATE
//   finger down|up|move TOUCH FINGER X Y
//   pad added|removed ID, pad button ID BUTTON 0|1, pad axis ID AXIS VALUE
//   screen PIXELW PIXELH UNITW UNITH   the window's size in pixels and units
//   focus-lost, let-go       the window let go of everything and paused / at its end
//   fullscreen               F11's request
//   frames N                 N frames at the fixed frame time
//   checkpoint FRAME HASH    the world hash after that many frames
//
// Window events are written as SDL delivered them and replayed through the
// same window input code, so a key means in a replay what it meant in play
// (the player's bindings, the controls bound to keys, the pause).
#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace ss::game {
struct PilotTouch;
}

namespace ss::app {

struct InputLine {
    enum class Kind {
        Frames,
        Checkpoint,
        Axis,
        Button,
        Press,
        Hold,
        Release,
        Pointer,
        WindowEvent,
        PadAdded,
        Screen,
        FocusLost,
        LetGo,
        Fullscreen,
    };
    enum class Phase { Down, Move, Up };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string name;  // axis, button, object path
    float value = 0.0f;
    bool down = false;
    int64_t count = 0;  // frames; the checkpoint's frame
    uint64_t hash = 0;
    Phase phase = Phase::Down;
    int id = 0;  // pointer id; pad instance id
    glm::vec2 at{0.0f};
    SDL_Event event{};  // WindowEvent
    glm::ivec2 pixels{0}, units{0};
};

std::string TouchLine(const game::PilotTouch& touch);
std::string AxisLine(std::string_view name, float value);
std::string ButtonLine(std::string_view name, bool down);
std::string PointerLine(InputLine::Phase phase, int id, glm::vec2 at);
// The line of an event the window input reads, or none for the events it
// leaves alone (window moves, a mouse moving with no button held).
std::optional<std::string> WindowEventLine(const SDL_Event& event);
std::string PadAddedLine(SDL_JoystickID id);
std::string ScreenLine(glm::ivec2 pixels, glm::ivec2 units);
inline constexpr const char* kFocusLostLine = "focus-lost";
inline constexpr const char* kLetGoLine = "let-go";
inline constexpr const char* kFullscreenLine = "fullscreen";

// False with the reason in `error` when the line is none of the above.
bool ParseInputLine(const std::string& text, InputLine& out, std::string& error);

}  // namespace ss::app
