#include "app/window/key_map.h"

namespace ss::app {

KeyAction ActionForKey(SDL_Keycode key, uint16_t modifiers) {
    switch (key) {
        case SDLK_a:
        case SDLK_LEFT:
            return KeyAction::MoveLeft;
        case SDLK_d:
        case SDLK_RIGHT:
            return KeyAction::MoveRight;
        case SDLK_w:
        case SDLK_UP:
            return KeyAction::MoveForward;
        case SDLK_s:
        case SDLK_DOWN:
            return KeyAction::MoveBack;
        case SDLK_SPACE:
        case SDLK_j:
            return KeyAction::FireBullets;
        case SDLK_k:
            return KeyAction::FireMissile;
        case SDLK_ESCAPE:
            return KeyAction::Pause;
        case SDLK_F11:
            return KeyAction::ToggleFullscreen;
        case SDLK_F3:
            return KeyAction::ToggleFrameRate;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return (modifiers & KMOD_ALT) ? KeyAction::ToggleFullscreen : KeyAction::None;
        default:
            return KeyAction::None;
    }
}

std::string_view VirtualButtonOf(KeyAction action) {
    switch (action) {
        case KeyAction::FireBullets:
            return "FireBullets";
        case KeyAction::FireMissile:
            return "FireMissile";
        default:
            // Empty means there is no button to hold; callers test for it before touching the
            // input.
            return {};
    }
}

SDL_Keycode KeyForControllerButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return SDLK_SPACE;
        case SDL_CONTROLLER_BUTTON_B:
            return SDLK_k;
        case SDL_CONTROLLER_BUTTON_X:
            return SDLK_1;
        case SDL_CONTROLLER_BUTTON_Y:
            return SDLK_2;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return SDLK_3;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return SDLK_4;
        case SDL_CONTROLLER_BUTTON_START:
            return SDLK_ESCAPE;
        // The form switches: BEAST (and back) and CAR (and back on foot).
        case SDL_CONTROLLER_BUTTON_BACK:
            return SDLK_q;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return SDLK_e;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return SDLK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return SDLK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return SDLK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return SDLK_RIGHT;
        default:
            return SDLK_UNKNOWN;
    }
}

std::span<const KeyRow> ControlsTable() {
    static constexpr KeyRow kRows[] = {
        {"W A S D or arrow keys", "left stick or pad", "move (the on-screen joystick's axes)"},
        {"Space or J", "A or right trigger", "fire bullets (held)"},
        {"K", "B or left trigger", "fire the missile"},
        {"1 2 3 4", "X Y LB RB", "the ability buttons, left to right"},
        {"Escape", "Start", "pause (the pause button); in the pause panel, resume"},
        {"Q", "Back", "BEAST: robot to beast and back"},
        {"E", "right stick press", "CAR: robot to car; in the car, ROBOT"},
        {"F11 or Alt+Enter", "", "full screen on and off"},
        {"F3", "", "frames per second, bottom left, on and off"},
        {"mouse, touch", "", "the on-screen controls (several fingers at once)"},
    };
    return kRows;
}

}  // namespace ss::app
