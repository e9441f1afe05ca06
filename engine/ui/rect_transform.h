#pragma once
// The 2D layout box of an interface object. Anchors and pivot are fractions
// of the parent box with (0, 0) at its bottom-left corner, and the anchored
// position and size delta are in canvas units with y pointing up, so a box
// pinned to a corner stays there at any window size. The box is computed from the
// parent's box whenever it is asked for, so moving a parent moves its
// children with no update step.
//
// Results come in three spaces:
//   local:  this box's own units (children are laid out in it), y up;
//   canvas: the canvas's units, origin at the canvas's top-left corner,
//           y down (what the interface renderer draws in);
//   pixels: window pixels, top-left origin, y down (overlay canvases only).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace ss {

template <class T>
class TypeBuilder;
class GameObject;
struct UiLayout;

class RectTransform : public Component {
  public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // From the anchors' reference point (the pivot's share between the
    // anchors) to the pivot.
    glm::vec2 anchoredPosition{0.0f};
    // Size minus the distance between the anchors.
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // The anchors are fractions of the overlay canvas's safe area (the window
    // less cutouts, rounded corners and system bars) instead of the parent's
    // box: a control pinned to a corner keeps clear of a camera cutout, and a
    // stretched group is the safe area, while backgrounds without the flag
    // still fill the window.
    bool safeAreaAnchors = false;

    // Full layout of this box; false when it is not under a canvas.
    bool Layout(UiLayout& out) const;
    // The box's size in local units (0 when not under a canvas).
    glm::vec2 size() const;
    // The box in canvas units; empty when not under a canvas.
    Rect CanvasRect() const;
    // The pivot point in canvas units (where "the object is" on screen).
    glm::vec2 CanvasPivot() const;
    // The box in window pixels (overlay canvases).
    Rect PixelRect() const;
    // A window pixel in this box's local units; false unless the box is on an
    // overlay canvas.
    bool PixelToLocal(glm::vec2 pixel, glm::vec2& local) const;
};

}  // namespace ss
