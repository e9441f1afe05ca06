#include "engine/ui/rect_transform.h"

#include "engine/core/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace ss {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Within(-16384, 16384)
        .Field("safeAreaAnchors", &RectTransform::safeAreaAnchors)
        .Property("size", &RectTransform::size);
}

// The attachment test comes first, so a detached component never asks for its game object.
bool RectTransform::Layout(UiLayout& out) const {
    return attached() && ResolveLayout(gameObject(), out);
}

glm::vec2 RectTransform::size() const {
    UiLayout l;
    return Layout(l) ? l.size() : glm::vec2(0.0f);
}

Rect RectTransform::CanvasRect() const {
    UiLayout l;
    return Layout(l) ? l.CanvasRect() : Rect{};
}

glm::vec2 RectTransform::CanvasPivot() const {
    UiLayout l;
    if (!Layout(l)) return glm::vec2(0.0f);
    // With min (-50, -20), size (100, 40) and pivot (0.5, 0.5), the local point is (0, 0).
    return l.PlaneToCanvas(l.ToPlane(l.min + pivot * l.size()));
}

Rect RectTransform::PixelRect() const {
    UiLayout l;
    if (!Layout(l)) return Rect{};
    const Rect r = l.CanvasRect();
    // Both spaces start top left with y down, so scaling is enough: at factor 2, x 10 becomes 20.
    const float k = l.canvas->scaleFactor();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

bool RectTransform::PixelToLocal(glm::vec2 pixel, glm::vec2& local) const {
    UiLayout l;
    if (!Layout(l) || !l.canvas->overlay()) return false;
    local = l.FromPlane(l.CanvasToPlane(l.canvas->PixelToCanvas(pixel)));
    return true;
}

}  // namespace ss
