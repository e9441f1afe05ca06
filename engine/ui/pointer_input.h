#pragma once
// Turns pointer downs, moves and ups (several fingers at once, each with its
// own id) into interface events. A down is hit-tested against the overlay
// canvases' raycast targets (active, enabled graphics whose touch flag is
// set), topmost first: the canvas with the highest sort order, and within a
// canvas the last object drawn. The pressed object gets the down and, when
// the pointer lifts, the up; a click follows when the pointer lifts over the
// same object it went down on and no drag took it away. Moving a pointer past
// the drag threshold starts a drag on the nearest drag handler above the
// object first hit; if that is not the pressed object, the pressed object
// gets its up at once and no click.
//
// Events are delivered as they are fed (between frames). Handlers may
// destroy or deactivate anything: every target is re-checked after each
// delivery.
#include <array>
#include <glm/glm.hpp>

#include "engine/ui/pointer_event_data.h"

namespace ss {

class Canvas;
class GameObject;
class UiSystem;

class PointerInput {
  public:
    static constexpr int kMaxPointers = 10;

    explicit PointerInput(UiSystem& ui) : ui_(&ui) {}

    void Down(int pointerId, glm::vec2 pixel);
    void Move(int pointerId, glm::vec2 pixel);
    void Up(int pointerId, glm::vec2 pixel);
    // Lifts every pointer without clicks (the window lost focus).
    void CancelAll();

    // The topmost raycast target under `pixel`, or null.
    GameObject* Raycast(glm::vec2 pixel);
    bool IsDown(int pointerId) const;
    int downCount() const;
    // The current record of a pointer that is down, or null.
    const PointerEventData* Find(int pointerId) const;

    // Pixels a pointer must move from where it went down to start a drag.
    float dragThreshold = 10.0f;

  private:
    struct Slot {
        bool used = false;
        PointerEventData data;
    };
    Slot* SlotOf(int pointerId);
    void Release(Slot& slot, bool allowClick, GameObject* hitNow);
    GameObject* RaycastCanvas(const Canvas& canvas, glm::vec2 pixel) const;

    UiSystem* ui_;
    std::array<Slot, kMaxPointers> slots_{};
};

// The nearest object from `start` up through its ancestors carrying a live
// handler of `kind`, or null.
GameObject* FindPointerTarget(GameObject* start, PointerEventKind kind);
// Delivers `kind` to every live handler of it on `target`; false if none.
bool DeliverPointerEvent(GameObject& target, PointerEventKind kind, PointerEventData& event);

}  // namespace ss
