#pragma once
// The interface that a component implements to receive pointer events from
// PointerInput. An event goes to the nearest object, from the one under the
// pointer up through its ancestors, that carries a live component handling
// that kind of event; every such component on that object receives it.
#include "engine/ui/pointer_event_data.h"

namespace ss {

class PointerHandler {
  public:
    // Which kinds this component takes. A component that takes none of the
    // drag kinds lets drags pass to an ancestor (a button on a scroll strip).
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    // False: drag from the first movement instead of past the threshold.
    virtual bool UsesDragThreshold() const { return true; }

  protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
    ~PointerHandler() = default;
};

}  // namespace ss
