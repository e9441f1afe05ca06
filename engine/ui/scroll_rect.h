#pragma once
// A scroll area: dragging on it (or on anything inside it that does not take
// drags itself) moves its `content` box with the finger, along the allowed
// axes. No inertia and no limits: whatever settles the content afterwards
// (a snapping level strip) is the content's own script.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

namespace ss {

template <class T>
class TypeBuilder;
class RectTransform;

class ScrollRect : public Behaviour, public PointerHandler {
  public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;

    bool dragging() const { return dragging_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }

  private:
    bool dragging_ = false;
    int pointerId_ = 0;
};

}  // namespace ss
