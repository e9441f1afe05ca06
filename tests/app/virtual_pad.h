#pragma once
// A game controller with no device behind it (SDL's virtual joystick), so
// the window's own controller path runs without a pad plugged in: its
// sticks and buttons are set here and reach the program as SDL's own device,
// axis and button events, like a real pad's.
#include <SDL.h>

namespace ss::test {

class VirtualPad {
  public:
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        deviceIndex =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (deviceIndex >= 0) instance_ = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    }
    ~VirtualPad() {
        Detach();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return deviceIndex >= 0; }
    SDL_JoystickID instance() const { return instance_; }

    // The virtual device's axes and buttons are numbered as a game
    // controller's. Values reach the program at the next event pump.
    bool SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
        return Open() && SDL_JoystickSetVirtualAxis(joystick_, axis, value) == 0;
    }
    bool SetButton(SDL_GameControllerButton button, bool down) {
        return Open() && SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0) == 0;
    }
    // Pulled out: SDL reports the device removed at the next event pump.
    void Detach() {
        if (deviceIndex < 0) return;
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        deviceIndex = -1;
    }

    int deviceIndex = -1;

  private:
    bool Open() {
        if (!joystick_ && deviceIndex >= 0) joystick_ = SDL_JoystickOpen(deviceIndex);
        return joystick_ != nullptr;
    }
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace ss::test
