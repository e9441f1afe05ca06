/*
 * Moves the content box by the steps of one pointer's drag. OnBeginDrag claims the pointer, OnDrag
 * accepts movement from that pointer alone, and OnEndDrag or disabling frees the area for another.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace ss {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Property("dragging", &ScrollRect::dragging);
}

bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::EndDrag;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // One finger moves the content at a time.
    if (dragging_) return;
    dragging_ = true;
    pointerId_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* box = content.get();
    if (!dragging_ || e.pointerId != pointerId_ || !box) return;
    const Transform* parent = box->transform().parent();
    UiLayout space;
    if (!parent || !ResolveLayout(parent->gameObject(), space) || !space.canvas->overlay()) return;
    // Pixels (y down) to the parent's local units (y up).
    const float k = space.canvas->scaleFactor();
    // At scale factor 2, a delta of (20, 10) pixels becomes (10, -5) canvas units.
    glm::vec2 d{e.delta.x / k, -e.delta.y / k};
    // A parent scaled to zero on an axis gives no movement there instead of a division by zero.
    d.x = space.scale.x != 0.0f ? d.x / space.scale.x : 0.0f;
    d.y = space.scale.y != 0.0f ? d.y / space.scale.y : 0.0f;
    if (horizontal) box->anchoredPosition.x += d.x;
    if (vertical) box->anchoredPosition.y += d.y;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Another finger's drag end must not stop the one that owns the content.
    if (e.pointerId == pointerId_) dragging_ = false;
}

}  // namespace ss
