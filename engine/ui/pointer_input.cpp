/*
 * Follows each tracked pointer from down to up and sends its events to handlers in the interface
 * tree. A down claims a slot, finds the topmost graphic under the pixel and picks the press and
 * drag targets by climbing from it; later events go to those targets wherever the pointer has
 * moved. The slot's event record carries the state between calls. Handlers may destroy objects, so
 * targets are read again from their references after a delivery.
 */
#include "engine/ui/pointer_input.h"

#include <glm/geometric.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace ss {
namespace {

// A handler counts while its component is live: a behaviour active and
// enabled, any other component on an active object.
PointerHandler* LiveHandler(Component& c, PointerEventKind kind) {
    // Component and PointerHandler are unrelated types, so a dynamic cast finds out whether this
    // object is both.
    auto* h = dynamic_cast<PointerHandler*>(&c);
    if (!h || !h->HandlesPointer(kind)) return nullptr;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) return b->isActiveAndEnabled() ? h : nullptr;
    return c.gameObject().activeInHierarchy() ? h : nullptr;
}

bool HasLiveHandler(const GameObject& g, PointerEventKind kind) {
    for (const auto& c : g.components())
        if (LiveHandler(*c, kind)) return true;
    return false;
}

void Call(PointerHandler& h, PointerEventKind kind, PointerEventData& e) {
    switch (kind) {
        case PointerEventKind::Down:
            h.OnPointerDown(e);
            break;
        case PointerEventKind::Up:
            h.OnPointerUp(e);
            break;
        case PointerEventKind::Click:
            h.OnPointerClick(e);
            break;
        case PointerEventKind::BeginDrag:
            h.OnBeginDrag(e);
            break;
        case PointerEventKind::Drag:
            h.OnDrag(e);
            break;
        case PointerEventKind::EndDrag:
            h.OnEndDrag(e);
            break;
    }
}

// The object that takes a pointer's down, up and click.
GameObject* FindPressTarget(GameObject* start) {
    // The nearest object that handles any of the three kinds takes the whole press, so the up goes
    // where the down went.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (HasLiveHandler(g, PointerEventKind::Down) || HasLiveHandler(g, PointerEventKind::Up) ||
            HasLiveHandler(g, PointerEventKind::Click))
            return &g;
    }
    return nullptr;
}

GameObject* FindDragTarget(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (HasLiveHandler(g, PointerEventKind::BeginDrag) ||
            HasLiveHandler(g, PointerEventKind::Drag) ||
            HasLiveHandler(g, PointerEventKind::EndDrag))
            return &g;
    }
    return nullptr;
}

// One live drag handler that refuses the threshold decides for the whole object.
bool WantsThreshold(const GameObject& g) {
    for (const auto& c : g.components())
        if (LiveHandler(*c, PointerEventKind::BeginDrag) ||
            LiveHandler(*c, PointerEventKind::Drag) || LiveHandler(*c, PointerEventKind::EndDrag))
            if (!dynamic_cast<PointerHandler*>(c.get())->UsesDragThreshold()) return false;
    return true;
}

}  // namespace

// The climb includes the start itself; a null start gives null.
GameObject* FindPointerTarget(GameObject* start, PointerEventKind kind) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasLiveHandler(t->gameObject(), kind)) return &t->gameObject();
    return nullptr;
}

bool DeliverPointerEvent(GameObject& target, PointerEventKind kind, PointerEventData& event) {
    // The id is taken first because the target may be gone after a handler has run, and its
    // components must not be touched then.
    const ObjectId id = target.id();
    bool any = false;
    // A handler may add or remove components, or end the object.
    for (size_t i = 0; i < target.components().size(); ++i) {
        PointerHandler* h = LiveHandler(*target.components()[i], kind);
        if (!h) continue;
        any = true;
        Call(*h, kind, event);
        if (!ObjectRegistry::Find(id)) break;
    }
    return any;
}

// A freed slot keeps its old pointer id, hence the test of the used flag.
PointerInput::Slot* PointerInput::SlotOf(int pointerId) {
    for (Slot& s : slots_)
        if (s.used && s.data.pointerId == pointerId) return &s;
    return nullptr;
}

bool PointerInput::IsDown(int pointerId) const {
    return Find(pointerId) != nullptr;
}

const PointerEventData* PointerInput::Find(int pointerId) const {
    for (const Slot& s : slots_)
        if (s.used && s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

int PointerInput::downCount() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.used ? 1 : 0;
    return n;
}

GameObject* PointerInput::RaycastCanvas(const Canvas& canvas, glm::vec2 pixel) const {
    GameObject* hit = nullptr;
    const glm::vec2 plane = CanvasRootLayout(canvas).CanvasToPlane(canvas.PixelToCanvas(pixel));
    WalkCanvas(canvas, [&](GameObject& g, const UiLayout& layout) {
        for (const auto& c : g.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic && graphic->isRaycastable() && layout.ContainsPlane(plane)) {
                // Later in draw order is on top.
                hit = &g;
                // Ends only the search of this object's components; the walk goes on, and a later
                // match replaces this one.
                break;
            }
        }
    });
    return hit;
}

GameObject* PointerInput::Raycast(glm::vec2 pixel) {
    const std::vector<Canvas*>& canvases = ui_->CanvasesInDrawOrder();
    // Goes backwards through the draw order, so the topmost canvas wins; an empty list skips the
    // loop.
    for (size_t i = canvases.size(); i-- > 0;) {
        if (!canvases[i]->overlay()) continue;
        if (GameObject* hit = RaycastCanvas(*canvases[i], pixel)) return hit;
    }
    return nullptr;
}

void PointerInput::Down(int pointerId, glm::vec2 pixel) {
    // A second down without an up ends the earlier press first, without a click, so a pointer
    // never holds two slots.
    if (Slot* held = SlotOf(pointerId)) Release(*held, false, nullptr);
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (!s.used) {
            slot = &s;
            break;
        }
    // More fingers than we track: the extra one does nothing.
    if (!slot) return;
    slot->used = true;
    PointerEventData& e = slot->data;
    e = PointerEventData{};
    e.pointerId = pointerId;
    e.position = e.pressPosition = pixel;
    e.eligibleForClick = true;

    GameObject* hit = Raycast(pixel);
    e.pointerCurrentRaycast = hit;
    e.pointerDrag = FindDragTarget(hit);
    if (GameObject* drag = e.pointerDrag.get()) e.useDragThreshold = WantsThreshold(*drag);
    if (GameObject* press = FindPressTarget(hit)) {
        // Stored before delivery, so the down handler sees both targets in the record.
        e.pointerPress = press;
        DeliverPointerEvent(*press, PointerEventKind::Down, e);
    }
}

void PointerInput::Move(int pointerId, glm::vec2 pixel) {
    Slot* slot = SlotOf(pointerId);
    if (!slot) return;
    PointerEventData& e = slot->data;
    e.delta = pixel - e.position;
    e.position = pixel;
    if (e.delta == glm::vec2(0.0f)) return;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        // Distance counts from the press, not from the last event: with a threshold of 10, three
        // moves of 4 pixels in one direction start the drag at 12, and that first drag event has a
        // delta of 4.
        if (e.useDragThreshold && glm::length(pixel - e.pressPosition) < dragThreshold) return;
        e.dragging = true;
        DeliverPointerEvent(*drag, PointerEventKind::BeginDrag, e);
    }
    // The drag takes the pointer from a different pressed object: it lets go
    // and will not be clicked.
    GameObject* press = e.pointerPress.get();
    if (press && press != e.pointerDrag.get()) {
        e.eligibleForClick = false;
        // Cleared before the up, so neither later moves nor the release send it again.
        e.pointerPress.Reset();
        DeliverPointerEvent(*press, PointerEventKind::Up, e);
    }
    // The begin or up handlers may have ended the drag target, so its reference is read once more.
    if (GameObject* still = e.pointerDrag.get())
        DeliverPointerEvent(*still, PointerEventKind::Drag, e);
}

void PointerInput::Up(int pointerId, glm::vec2 pixel) {
    Slot* slot = SlotOf(pointerId);
    if (!slot) return;
    PointerEventData& e = slot->data;
    e.delta = pixel - e.position;
    e.position = pixel;
    GameObject* hit = Raycast(pixel);
    e.pointerCurrentRaycast = hit;
    Release(*slot, true, hit);
}

void PointerInput::Release(Slot& slot, bool allowClick, GameObject* hitNow) {
    PointerEventData& e = slot.data;
    // Kept as an id, since the up handler may destroy the object that was hit.
    const ObjectId hitId = hitNow ? hitNow->id() : ObjectId{};
    if (GameObject* press = e.pointerPress.get()) {
        DeliverPointerEvent(*press, PointerEventKind::Up, e);
        // The up may have changed what is there: look again.
        GameObject* over = static_cast<GameObject*>(ObjectRegistry::Find(hitId));
        GameObject* pressNow = e.pointerPress.get();
        // The climb from the object now under the pointer must reach the pressed one: pressing a
        // button's image and lifting on another of its children that has no click handler still
        // clicks, while lifting outside does not.
        if (allowClick && e.eligibleForClick && pressNow &&
            FindPointerTarget(over, PointerEventKind::Click) == pressNow)
            DeliverPointerEvent(*pressNow, PointerEventKind::Click, e);
    }
    // The end of the drag comes last, after the up and the click.
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get())
            DeliverPointerEvent(*drag, PointerEventKind::EndDrag, e);
    // The slot stays in use until the handlers have run, so they still find this pointer as down.
    slot.used = false;
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
}

// Pressed objects get their up and dragged ones the end of their drag, but no click follows.
void PointerInput::CancelAll() {
    for (Slot& s : slots_)
        if (s.used) Release(s, false, nullptr);
}

}  // namespace ss
