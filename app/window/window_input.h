#pragma once
// The window's input turned into the engine's, between frames: the mouse
// and every finger become pointers on the interface (engine/ui
// PointerInput), keys and game controllers drive the axes "Horizontal" and
// "Vertical", hold the virtual buttons "FireBullets" and "FireMissile" and
// press the on-screen controls bound to keys (see key_map.h). A key held on
// the keyboard and the same key's controller button count as one hold.
//
// The axes are written only when what the keys and sticks say changes, so an
// on-screen joystick steering at the same time keeps its own values. A
// controller that goes away mid-level lets go of what it held and pauses
// the game (game_pause.h).
#include <SDL.h>

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "app/window/bound_controls.h"

namespace ss {
class Engine;
}

namespace ss::app {

class WindowInput {
  public:
    static constexpr int kMousePointer = -1;
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerPress = 0.5f;

    // `openControllers` false: no device is opened (a replay, whose pads
    // come as AttachController and recorded events).
    explicit WindowInput(Engine& engine, bool openControllers = true);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    struct Requests {
        bool toggleFullscreen = false;
        bool toggleFrameRate = false;
    };

    // The window's size in its own units and in pixels: mouse positions
    // come in the first, the interface works in the second.
    void SetWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels);
    void Handle(const SDL_Event& event, Requests& requests);
    // Lets go of every pointer, key and controller button without clicks,
    // and centres the axes (the window lost focus).
    void ReleaseAll();

    // Keys as the keyboard sends them: the player's bindings turn each into
    // the game's own key (game/settings/player_settings.h), and while the
    // settings screen waits for a key, the next one is bound instead.
    void KeyDown(SDL_Keycode key, uint16_t modifiers, Requests& requests);
    void KeyUp(SDL_Keycode key);

    // A controller known by its instance id alone, with no device behind it:
    // a recorded pad whose events are played again.
    void AttachController(SDL_JoystickID id);

    glm::vec2 axes() const { return published_; }
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

  private:
    // Which hands played last, for what the game names (game/settings/last_device.h).
    void NoteDevice(const SDL_Event& e);
    struct HeldBy {
        int source;  // the button, or 1000 + the trigger's axis
        SDL_Keycode key;
    };
    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = -1;
        glm::vec2 raw{0.0f};  // the left stick as its events last said, up positive
        glm::vec2 stick{0.0f};
        bool rightTrigger = false;
        bool leftTrigger = false;
        std::vector<HeldBy> held;  // keys its buttons and triggers hold
    };
    struct HeldKey {
        SDL_Keycode key;
        int holds;
    };
    struct PressedKey {
        SDL_Keycode pressed;  // on the keyboard
        SDL_Keycode key;      // the game's key it stands for
    };

    // Press and release of one of the game's keys (controllers map their
    // buttons to them).
    void GameKeyDown(SDL_Keycode key, uint16_t modifiers, Requests& requests);
    void GameKeyUp(SDL_Keycode key);
    // The controller button's game key, SDLK_UNKNOWN for none.
    SDL_Keycode GameKeyForButton(int button) const;

    void PointerEvent(const SDL_Event& event);
    void ControllerEvent(const SDL_Event& event, Requests& requests);
    Controller* FindController(SDL_JoystickID id);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    void PublishAxes();
    glm::vec2 ToPixels(glm::vec2 windowUnits) const;

    Engine& engine_;
    BoundControls bound_;
    std::vector<HeldKey> held_;
    std::vector<PressedKey> pressed_;
    std::vector<Controller> controllers_;
    std::array<SDL_FingerID, 10> fingers_{};
    std::array<bool, 10> fingerUsed_{};
    bool mouseDown_ = false;
    glm::ivec2 windowUnits_{1280, 720};
    glm::ivec2 pixels_{1280, 720};
    glm::vec2 published_{0.0f};
    bool controllersStarted_ = false;
};

// A stick reading with the dead zone cut out and rescaled, kept inside the
// unit circle.
glm::vec2 ShapeStick(glm::vec2 raw, float deadZone);

}  // namespace ss::app
