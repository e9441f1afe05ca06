#pragma once
// What one pointer (a finger, the mouse) is doing, as interface handlers see
// it. Positions are window pixels with the origin at the top-left corner and
// y growing downwards, as the window reports them. A default-constructed
// record is "no pointer": handlers that accept it (the joystick's release)
// must not rely on anything in it.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace ss {

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    static constexpr int kNoPointer = std::numeric_limits<int>::min();
    // The pointer the scenario runner and scripted presses use.
    static constexpr int kScriptedPointer = std::numeric_limits<int>::min() + 1;

    int pointerId = kNoPointer;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Pixels moved since this pointer's previous event.
    glm::vec2 delta{0.0f};
    // The object under the pointer at the last down or up (a raycast target).
    Ref<GameObject> pointerCurrentRaycast;
    // The object that received the down and will receive the up and click.
    Ref<GameObject> pointerPress;
    // The object receiving this pointer's drag events.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Cleared when a drag takes the pointer away from the pressed object.
    bool eligibleForClick = false;
    // False when a drag handler wants every movement, not only moves past
    // the drag threshold (the joystick).
    bool useDragThreshold = true;

    bool empty() const { return pointerId == kNoPointer; }
};

}  // namespace ss
