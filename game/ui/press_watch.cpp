#include "game/ui/press_watch.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button.h"

namespace ss::game {

void PressWatch::Reflect(ss::TypeBuilder<PressWatch>& t) {
    t.Property("presses", &PressWatch::presses)
        .Op("OnPointerDown", static_cast<void (PressWatch::*)()>(&PressWatch::OnPointerDown));
}

PressWatch& PressWatch::On(ss::GameObject& control) {
    if (PressWatch* watch = control.GetComponent<PressWatch>()) return *watch;
    return control.AddComponent<PressWatch>();
}

bool PressWatch::HandlesPointer(ss::PointerEventKind kind) const {
    return kind == ss::PointerEventKind::Down;
}

void PressWatch::OnPointerDown(ss::PointerEventData&) {
    OnPointerDown();
}

void PressWatch::OnPointerDown() {
    // The control's own button decides whether the press does anything.
    if (const ss::Button* button = gameObject().GetComponent<ss::Button>())
        if (!button->isInteractable()) return;
    ++presses_;
}

}  // namespace ss::game
