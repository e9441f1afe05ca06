#include "engine/input/input_state.h"

namespace ss {

const InputState::Axis* InputState::FindAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

const InputState::Button* InputState::FindButton(std::string_view name) const {
    for (const Button& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

float InputState::GetAxis(std::string_view name) const {
    if (withheld_) return 0.0f;
    const Axis* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

void InputState::SetAxis(std::string_view name, float value) {
    if (value > 1.0f) value = 1.0f;
    if (value < -1.0f) value = -1.0f;
    if (auto* a = const_cast<Axis*>(FindAxis(name))) {
        a->value = value;
        return;
    }
    axes_.push_back({std::string(name), value});
}

bool InputState::GetButton(std::string_view name) const {
    if (withheld_) return false;
    const Button* b = FindButton(name);
    return b && b->down;
}

bool InputState::GetButtonDown(std::string_view name) const {
    if (withheld_) return false;
    const Button* b = FindButton(name);
    return b && b->pressedThisFrame;
}

bool InputState::GetButtonUp(std::string_view name) const {
    if (withheld_) return false;
    const Button* b = FindButton(name);
    return b && b->releasedThisFrame;
}

void InputState::SetButton(std::string_view name, bool down) {
    auto* b = const_cast<Button*>(FindButton(name));
    if (!b) {
        buttons_.push_back({std::string(name)});
        b = &buttons_.back();
    }
    // Edges come from a change of state, so repeating down raises nothing new. A press and release
    // within one frame leave both flags set while down is false, so a quick tap is still seen.
    if (down && !b->down) b->pressedThisFrame = true;
    if (!down && b->down) b->releasedThisFrame = true;
    b->down = down;
}

void InputState::EndFrame() {
    for (Button& b : buttons_) b.pressedThisFrame = b.releasedThisFrame = false;
}

}  // namespace ss
