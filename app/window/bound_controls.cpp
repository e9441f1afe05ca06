#include "app/window/bound_controls.h"

#include <algorithm>

#include "engine/render/components/key_binding.h"
#include "engine/scene/engine.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace ss::app {

namespace {
PointerEventData EventFor(int pointerId, GameObject& control) {
    PointerEventData e;
    e.pointerId = pointerId;
    if (const RectTransform* box = control.GetComponent<RectTransform>()) {
        const Rect r = box->PixelRect();
        e.position = e.pressPosition = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    e.pointerCurrentRaycast = &control;
    return e;
}

// A panel drawn over the control takes the tap there (a result panel over the
// pause button): the control's own parts, and what it sits on, do not.
bool Covered(Engine& engine, GameObject& control) {
    const RectTransform* box = control.GetComponent<RectTransform>();
    if (!box) return false;
    const Rect r = box->PixelRect();
    GameObject* hit =
        UiSystem::Of(engine).pointer().Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    if (!hit || hit == &control) return false;
    const Transform& c = control.transform();
    const Transform& h = hit->transform();
    return !h.IsChildOf(c) && !c.IsChildOf(h);
}
}  // namespace

// The mask drops bit 30, which SDL sets on keys without a character, and the remainder keeps the
// ids between -1000 and -1000999. The key 1 has code 49 and gets -1049.
int KeyPointerId(SDL_Keycode key) {
    // Below the ids of fingers and the mouse, clear of the "no pointer" and
    // scripted ids at the very bottom of the range.
    return -1000 - static_cast<int>(key & 0x3fffffff) % 1000000;
}

GameObject* BoundControls::Find(std::string_view keyName) const {
    GameObject* found = nullptr;
    for (Canvas* canvas : UiSystem::Of(engine_).CanvasesInDrawOrder()) {
        if (!canvas->overlay()) continue;
        // Drawn from the bottom up: a modal canvas hides what came before.
        if (canvas->modal) found = nullptr;
        WalkCanvas(*canvas, [&](GameObject& g, const UiLayout&) {
            const KeyBinding* b = g.GetComponent<KeyBinding>();
            if (b && b->isActiveAndEnabled() && b->Matches(keyName)) found = &g;
        });
    }
    return found;
}

bool BoundControls::modalUp() const {
    for (Canvas* canvas : UiSystem::Of(engine_).CanvasesInDrawOrder())
        if (canvas->overlay() && canvas->modal) return true;
    return false;
}

bool BoundControls::holding(SDL_Keycode key) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; });
}

bool BoundControls::Press(SDL_Keycode key) {
    if (holding(key)) return true;
    GameObject* control = Find(SDL_GetKeyName(key));
    if (!control) return false;
    // Escape reaches the pause button only where a tap would: a result panel
    // over it leaves the level's end on screen rather than pausing under it.
    if (key == SDLK_ESCAPE && Covered(engine_, *control)) return false;
    const int id = KeyPointerId(key);
    PointerEventData e = EventFor(id, *control);
    GameObject* target = FindPointerTarget(control, PointerEventKind::Down);
    if (!target) target = FindPointerTarget(control, PointerEventKind::Click);
    if (!target) return false;
    e.pointerPress = target;
    e.eligibleForClick = true;
    held_.push_back({key, control, target, id});
    // The handler may switch anything off: only the record above is kept.
    DeliverPointerEvent(*target, PointerEventKind::Down, e);
    return true;
}

void BoundControls::Release(SDL_Keycode key, bool click) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; });
    if (it == held_.end()) return;
    const Held h = *it;
    held_.erase(it);
    GameObject* pressed = h.pressed.get();
    if (!pressed) return;
    PointerEventData e = EventFor(h.pointerId, *pressed);
    e.pointerPress = pressed;
    e.eligibleForClick = click;
    DeliverPointerEvent(*pressed, PointerEventKind::Up, e);
    // A click needs the control still there and showing, as a tap would.
    GameObject* control = h.control.get();
    // The up handler may have destroyed or hidden things, so the refs are read again. The click
    // goes only to the object that took the press.
    if (!click || !control || !control->activeInHierarchy()) return;
    if (GameObject* clicked = FindPointerTarget(control, PointerEventKind::Click))
        if (clicked == h.pressed.get()) DeliverPointerEvent(*clicked, PointerEventKind::Click, e);
}

// Release drops the record even when the pressed object is gone, so the loop ends.
void BoundControls::ReleaseAll() {
    while (!held_.empty()) Release(held_.back().key, false);
}

}  // namespace ss::app
