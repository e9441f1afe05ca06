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

    // While withheld, scripts read every axis as 0 and every button as up
    // (no edges either); what the devices write is still kept, so a key held
    // through the moment it is given back counts from then on. For moments
    // the player must not act yet, such as a story over a frozen level.
    void SetWithheld(bool withheld) { withheld_ = withheld; }
    bool withheld() const { return withheld_; }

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
    bool withheld_ = false;
};

}  // namespace ss
