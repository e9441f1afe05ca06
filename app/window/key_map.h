#pragma once
// The game's fixed controls: which keys move, fire and pause, and which key
// each game controller button stands for. Keys 1 to 4 (and any other key)
// also press the on-screen controls that content marks with a KeyBinding.
// docs/controls.md lists the same table for players.
#include <SDL.h>

#include <span>
#include <string_view>

namespace ss::app {

enum class KeyAction {
    None,
    MoveLeft,
    MoveRight,
    MoveForward,
    MoveBack,
    FireBullets,
    FireMissile,
    // Presses the control bound to Escape; without one, the game's pause.
    Pause,
    ToggleFullscreen,
    ToggleFrameRate,
};

KeyAction ActionForKey(SDL_Keycode key, uint16_t modifiers);

// The virtual button a fire action holds ("FireBullets"), or empty.
std::string_view VirtualButtonOf(KeyAction action);

// The key a controller button stands for (SDLK_UNKNOWN: none): A fires
// bullets, B the missile, X / Y / LB / RB are abilities 1 to 4, Start
// pauses, the pad moves.
SDL_Keycode KeyForControllerButton(SDL_GameControllerButton button);

struct KeyRow {
    const char* keys;
    const char* controller;
    const char* does;
};
// The controls as players read them (README, docs/controls.md, help).
std::span<const KeyRow> ControlsTable();

}  // namespace ss::app
