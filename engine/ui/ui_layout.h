#pragma once
// A resolved layout box: where an interface object lies, in its own units and
// on its canvas. Computed top-down (canvas, then each layout box below it);
// objects without a RectTransform take their parent's box unchanged.
#include <glm/glm.hpp>

#include "engine/render/rect.h"

namespace ss {

class Canvas;
class GameObject;
class RectTransform;

struct UiLayout {
    const Canvas* canvas = nullptr;
    // The box in local units, y up.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Local units to the canvas plane (y up): plane = offset + scale * local.
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    // The canvas's own box on its plane.
    glm::vec2 rootMin{0.0f};
    glm::vec2 rootMax{0.0f};
    // The product of the UiOpacity alphas from the canvas down (ui_walk.h).
    float opacity = 1.0f;

    glm::vec2 size() const { return max - min; }
    glm::vec2 ToPlane(glm::vec2 local) const { return offset + scale * local; }
    glm::vec2 FromPlane(glm::vec2 plane) const;
    glm::vec2 PlaneMin() const;
    glm::vec2 PlaneMax() const;
    // The box in canvas units: origin at the canvas's top-left, y down. An
    // inverted box (negative size) reads as empty.
    Rect CanvasRect() const;
    glm::vec2 PlaneToCanvas(glm::vec2 plane) const {
        return {plane.x - rootMin.x, rootMax.y - plane.y};
    }
    glm::vec2 CanvasToPlane(glm::vec2 c) const { return {c.x + rootMin.x, rootMax.y - c.y}; }
    // Half-open on the far edges, so neighbouring boxes never share a point.
    bool ContainsPlane(glm::vec2 plane) const;
};

// The layout of a canvas's own object (the root of its tree).
UiLayout CanvasRootLayout(const Canvas& canvas);
// A child box inside `parent`. `localScale` is the object's transform scale
// (x, y), applied around the box's pivot to it and everything below.
UiLayout ChildLayout(const UiLayout& parent, const RectTransform& box, glm::vec2 localScale);
// Walks up from `object` to its canvas; false when there is none.
bool ResolveLayout(const GameObject& object, UiLayout& out);
// The canvas whose tree `object` is in (the outermost live one), or null.
const Canvas* RootCanvasOf(const GameObject& object);

}  // namespace ss
