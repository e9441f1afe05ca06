/*
 * Tracks which pointers press the button and publishes a named input button from that. The first
 * presser publishes down and the last to leave publishes up; changes in between publish nothing.
 * Scripted presses take the same path under a pointer id of their own.
 */
#include "kits/joystick/virtual_button.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss {

void VirtualButton::Reflect(TypeBuilder<VirtualButton>& t) {
    t.Field("buttonName", &VirtualButton::buttonName)
        .Property("held", &VirtualButton::held)
        .Op("OnPointerDown", static_cast<void (VirtualButton::*)()>(&VirtualButton::OnPointerDown))
        .Op("OnPointerUp", static_cast<void (VirtualButton::*)()>(&VirtualButton::OnPointerUp))
        .ContentCheck(&VirtualButton::Problems);
}

std::string VirtualButton::Problems(const VirtualButton& b) {
    return b.buttonName.empty() ? "buttonName is not set" : "";
}

bool VirtualButton::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void VirtualButton::Publish(bool down) {
    if (buttonName.empty()) {
        log::Error("VirtualButton " + gameObject().Path() + ": no buttonName set");
        return;
    }
    engine().input().SetButton(buttonName, down);
}

void VirtualButton::OnPointerDown(PointerEventData& e) {
    // A repeated press by one pointer counts once, so a single release is enough to undo it.
    for (int i = 0; i < presserCount_; ++i)
        if (pressers_[i] == e.pointerId) return;
    // With all slots taken a further press is ignored, and its release later finds no match.
    if (presserCount_ == static_cast<int>(pressers_.size())) return;
    pressers_[presserCount_++] = e.pointerId;
    if (presserCount_ == 1) Publish(true);
}

void VirtualButton::OnPointerUp(PointerEventData& e) {
    for (int i = 0; i < presserCount_; ++i)
        if (pressers_[i] == e.pointerId) {
            // The last entry fills the gap, as order does not matter: {3, 5, 7} without 3 becomes
            // {7, 5}.
            pressers_[i] = pressers_[--presserCount_];
            if (presserCount_ == 0) Publish(false);
            return;
        }
}

void VirtualButton::OnPointerDown() {
    PointerEventData e;
    e.pointerId = PointerEventData::kScriptedPointer;
    OnPointerDown(e);
}

void VirtualButton::OnPointerUp() {
    PointerEventData e;
    e.pointerId = PointerEventData::kScriptedPointer;
    OnPointerUp(e);
}

void VirtualButton::OnDisable() {
    // An unpressed button stays silent, so switching it off does not release a name that something
    // else holds down.
    if (presserCount_ == 0) return;
    // Cleared so that fingers lifting later match nothing and publish no second release.
    presserCount_ = 0;
    Publish(false);
}

}  // namespace ss
