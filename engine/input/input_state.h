#pragma once
// Virtual axes and buttons by name ("Horizontal", "Vertical", "FireBullets"),
// fed by the on-screen controls, the keyboard, controllers and the scenario
// runner, read by scripts.
#include <string>
#include <string_view>
#include <vector>

namespace ss {

class InputState {
  public:
    float GetAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);
    bool GetButton(std::string_view name) const;
    // True only in the frame the button went down / up.
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    void SetButton(std::string_view name, bool down);
    // Called by the frame: down/up edges last one frame.
    void EndFrame();

  private:
    struct Axis {
        std::string name;
        float value = 0.0f;
    };
    struct Button {
        std::string name;
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };
    const Axis* FindAxis(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;
    std::vector<Axis> axes_;
    std::vector<Button> buttons_;
};

}  // namespace ss
