#include "engine/ui/event_trigger.h"

#include "engine/core/type_builder.h"

namespace ss {
namespace {
constexpr const char* kEventNames[EventTrigger::kKinds] = {
    "onPointerDown", "onPointerUp", "onPointerClick", "onBeginDrag", "onDrag", "onEndDrag"};
}  // namespace

void EventTrigger::Reflect(TypeBuilder<EventTrigger>& t) {
    t.Field("onPointerDownTargets", &EventTrigger::onPointerDownTargets)
        .Field("onPointerDown", &EventTrigger::onPointerDown)
        .Field("onPointerUpTargets", &EventTrigger::onPointerUpTargets)
        .Field("onPointerUp", &EventTrigger::onPointerUp)
        .Field("onPointerClickTargets", &EventTrigger::onPointerClickTargets)
        .Field("onPointerClick", &EventTrigger::onPointerClick)
        .Field("onBeginDragTargets", &EventTrigger::onBeginDragTargets)
        .Field("onBeginDrag", &EventTrigger::onBeginDrag)
        .Field("onDragTargets", &EventTrigger::onDragTargets)
        .Field("onDrag", &EventTrigger::onDrag)
        .Field("onEndDragTargets", &EventTrigger::onEndDragTargets)
        .Field("onEndDrag", &EventTrigger::onEndDrag);
}

EventTrigger::EventTrigger(const EventTrigger& o)
    : Behaviour(o),
      PointerHandler(o),
      onPointerDownTargets(o.onPointerDownTargets),
      onPointerUpTargets(o.onPointerUpTargets),
      onPointerClickTargets(o.onPointerClickTargets),
      onBeginDragTargets(o.onBeginDragTargets),
      onDragTargets(o.onDragTargets),
      onEndDragTargets(o.onEndDragTargets),
      onPointerDown(o.onPointerDown),
      onPointerUp(o.onPointerUp),
      onPointerClick(o.onPointerClick),
      onBeginDrag(o.onBeginDrag),
      onDrag(o.onDrag),
      onEndDrag(o.onEndDrag) {}

void EventTrigger::Awake() {
    const std::vector<Ref<Object>>* targets[kKinds] = {&onPointerDownTargets,  &onPointerUpTargets,
                                                       &onPointerClickTargets, &onBeginDragTargets,
                                                       &onDragTargets,         &onEndDragTargets};
    const std::vector<std::string>* calls[kKinds] = {&onPointerDown, &onPointerUp, &onPointerClick,
                                                     &onBeginDrag,   &onDrag,      &onEndDrag};
    for (int k = 0; k < kKinds; ++k)
        lists_[k].Resolve(*targets[k], *calls[k], gameObject(), "EventTrigger", kEventNames[k]);
}

bool EventTrigger::AddCall(PointerEventKind kind, Object& target, std::string_view operation,
                           const Value& arg) {
    const int k = static_cast<int>(kind);
    return lists_[k].Add(target, operation, arg, gameObject(), "EventTrigger", kEventNames[k]);
}

bool EventTrigger::HandlesPointer(PointerEventKind kind) const {
    return !lists_[static_cast<int>(kind)].empty();
}

}  // namespace ss
