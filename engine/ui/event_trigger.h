#pragma once
// Binds pointer events on an object to operations, as content describes them
// (see ui_call_list.h for the call format):
//
//     {"type": "EventTrigger",
//      "onBeginDragTargets": ["/Scroller:ScrollerHandler"], "onBeginDrag": ["StartDrag"],
//      "onEndDragTargets": ["/Scroller:ScrollerHandler"], "onEndDrag": ["EndDrag"]}
//
// It takes only the kinds of events it has calls for, so a trigger with drag
// calls alone leaves presses to the buttons below it.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_call_list.h"

namespace ss {

template <class T>
class TypeBuilder;

class EventTrigger : public Behaviour, public PointerHandler {
  public:
    static constexpr int kKinds = 6;

    static void Reflect(TypeBuilder<EventTrigger>& t);
    EventTrigger() = default;
    // A copy takes the configuration; it resolves its calls when it wakes.
    EventTrigger(const EventTrigger& other);

    std::vector<Ref<Object>> onPointerDownTargets, onPointerUpTargets, onPointerClickTargets;
    std::vector<Ref<Object>> onBeginDragTargets, onDragTargets, onEndDragTargets;
    std::vector<std::string> onPointerDown, onPointerUp, onPointerClick;
    std::vector<std::string> onBeginDrag, onDrag, onEndDrag;

    const UiCallList& resolved(PointerEventKind kind) const {
        return lists_[static_cast<int>(kind)];
    }
    // What is wrong with the content's calls (empty: nothing).
    static std::string Problems(const EventTrigger& t);
    bool AddCall(PointerEventKind kind, Object& target, std::string_view operation,
                 const Value& arg = {});

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData&) override { Run(PointerEventKind::Down); }
    void OnPointerUp(PointerEventData&) override { Run(PointerEventKind::Up); }
    void OnPointerClick(PointerEventData&) override { Run(PointerEventKind::Click); }
    void OnBeginDrag(PointerEventData&) override { Run(PointerEventKind::BeginDrag); }
    void OnDrag(PointerEventData&) override { Run(PointerEventKind::Drag); }
    void OnEndDrag(PointerEventData&) override { Run(PointerEventKind::EndDrag); }

    void Awake() override;

  private:
    void Run(PointerEventKind kind) const { lists_[static_cast<int>(kind)].Invoke(*this); }

    UiCallList lists_[kKinds];
};

}  // namespace ss
