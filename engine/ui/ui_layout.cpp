#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ss {

glm::vec2 UiLayout::FromPlane(glm::vec2 plane) const {
    glm::vec2 local = plane - offset;
    // A zero scale squashes the box to a point: everything maps onto it.
    local.x = scale.x != 0.0f ? local.x / scale.x : min.x;
    local.y = scale.y != 0.0f ? local.y / scale.y : min.y;
    return local;
}

glm::vec2 UiLayout::PlaneMin() const {
    // A negative scale swaps the corners, so both are mapped before the lower is taken: local 0 to
    // 10 with scale -1 and offset 0 lands on 0 and -10, and the minimum is -10.
    return glm::min(ToPlane(min), ToPlane(max));
}

glm::vec2 UiLayout::PlaneMax() const {
    return glm::max(ToPlane(min), ToPlane(max));
}

Rect UiLayout::CanvasRect() const {
    if (max.x < min.x || max.y < min.y) {
        // An empty box sits at its centre.
        const glm::vec2 c = PlaneToCanvas(ToPlane((min + max) * 0.5f));
        return {c.x, c.y, 0.0f, 0.0f};
    }
    const glm::vec2 lo = PlaneMin();
    const glm::vec2 hi = PlaneMax();
    const glm::vec2 topLeft = PlaneToCanvas({lo.x, hi.y});
    return {topLeft.x, topLeft.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiLayout::ContainsPlane(glm::vec2 p) const {
    if (max.x < min.x || max.y < min.y) return false;
    const glm::vec2 lo = PlaneMin();
    const glm::vec2 hi = PlaneMax();
    // The top edge (highest y) and right edge belong to the neighbour.
    return p.x >= lo.x && p.x < hi.x && p.y > lo.y && p.y <= hi.y;
}

UiLayout CanvasRootLayout(const Canvas& canvas) {
    UiLayout l;
    l.canvas = &canvas;
    if (canvas.overlay()) {
        l.min = glm::vec2(0.0f);
        l.max = canvas.size();
    } else {
        const RectTransform* box =
            canvas.attached() ? canvas.gameObject().GetComponent<RectTransform>() : nullptr;
        const glm::vec2 size = canvas.size();
        const glm::vec2 pivot = box ? box->pivot : glm::vec2(0.5f);
        // Outside overlay mode the plane's origin is at the pivot: size 200 by 100 with pivot 0.5
        // spans -100 to 100 and -50 to 50.
        l.min = -pivot * size;
        l.max = l.min + size;
    }
    l.rootMin = l.min;
    l.rootMax = l.max;
    return l;
}

UiLayout ChildLayout(const UiLayout& parent, const RectTransform& box, glm::vec2 s) {
    UiLayout l = parent;
    glm::vec2 frameMin = parent.min;
    glm::vec2 frameMax = parent.max;
    if (box.safeAreaAnchors && parent.canvas && parent.canvas->overlay()) {
        // The anchors measure the safe area instead of the parent's box,
        // brought from canvas units into the parent's own.
        const Rect safe = parent.canvas->SafeArea();
        const glm::vec2 a = parent.FromPlane(parent.CanvasToPlane({safe.x, safe.y + safe.height}));
        const glm::vec2 b = parent.FromPlane(parent.CanvasToPlane({safe.x + safe.width, safe.y}));
        frameMin = glm::min(a, b);
        frameMax = glm::max(a, b);
    }
    const glm::vec2 parentSize = frameMax - frameMin;
    const glm::vec2 anchorLo = frameMin + box.anchorMin * parentSize;
    const glm::vec2 anchorHi = frameMin + box.anchorMax * parentSize;
    const glm::vec2 size = (anchorHi - anchorLo) + box.sizeDelta;
    const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * box.pivot + box.anchoredPosition;
    l.min = pivotAt - box.pivot * size;
    l.max = l.min + size;
    // Scaling about the pivot: plane = o + k * (pivotAt + s * (p - pivotAt)).
    l.offset = parent.offset + parent.scale * pivotAt * (glm::vec2(1.0f) - s);
    l.scale = parent.scale * s;
    return l;
}

const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* root = nullptr;
    // The walk goes on past the first canvas, so a later, outer one replaces it.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

namespace {
bool Resolve(const GameObject& g, const Canvas& root, UiLayout& out) {
    // This test comes before the RectTransform step, so the root canvas's own box is not applied a
    // second time as a child. On failure `out` is left unwritten.
    if (g.GetComponent<Canvas>() == &root) {
        out = CanvasRootLayout(root);
        return true;
    }
    const Transform* parent = g.transform().parent();
    if (!parent || !Resolve(parent->gameObject(), root, out)) return false;
    if (const RectTransform* box = g.GetComponent<RectTransform>()) {
        const glm::vec3 s = g.transform().localScale();
        out = ChildLayout(out, *box, {s.x, s.y});
    }
    return true;
}
}  // namespace

bool ResolveLayout(const GameObject& object, UiLayout& out) {
    const Canvas* root = RootCanvasOf(object);
    if (!root) return false;
    return Resolve(object, *root, out);
}

}  // namespace ss
