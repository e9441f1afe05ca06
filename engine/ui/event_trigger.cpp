/*
 * Runs configured operations for six kinds of pointer event. The tables here are indexed by the
 * event kind's value, which lets one loop check or resolve all the lists and one lookup answer
 * whether a kind is handled. Awake fills the resolved lists, and while a list is empty the trigger
 * declines that kind of event.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/type_builder.h"
#include "engine/ui/ui_option_check.h"

namespace ss {
namespace {
// Same order as PointerEventKind: Down is 0, Up 1, Click 2, BeginDrag 3, Drag 4, EndDrag 5.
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
        .Field("onEndDrag", &EventTrigger::onEndDrag)
        .ContentCheck(&EventTrigger::Problems);
}

// The resolved lists are not copied, so a copy handles no events until it wakes or gets a call
// from code.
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

namespace {
// Borrowed pointers into one trigger's fields; they must not outlive it.
struct Lists {
    const std::vector<Ref<Object>>* targets[EventTrigger::kKinds];
    const std::vector<std::string>* calls[EventTrigger::kKinds];
};
// Both rows must keep the order of the event names, or a kind would run another kind's calls.
Lists ListsOf(const EventTrigger& t) {
    return {{&t.onPointerDownTargets, &t.onPointerUpTargets, &t.onPointerClickTargets,
             &t.onBeginDragTargets, &t.onDragTargets, &t.onEndDragTargets},
            {&t.onPointerDown, &t.onPointerUp, &t.onPointerClick, &t.onBeginDrag, &t.onDrag,
             &t.onEndDrag}};
}
}  // namespace

std::string EventTrigger::Problems(const EventTrigger& t) {
    const Lists l = ListsOf(t);
    std::string all;
    for (int k = 0; k < kKinds; ++k)
        AddUiProblem(all,
                     UiCallList::Check(*l.targets[k], *l.calls[k], t.gameObject(), kEventNames[k]));
    return all;
}

void EventTrigger::Awake() {
    const Lists l = ListsOf(*this);
    for (int k = 0; k < kKinds; ++k)
        lists_[k].Resolve(*l.targets[k], *l.calls[k], gameObject(), "EventTrigger", kEventNames[k]);
}

bool EventTrigger::AddCall(PointerEventKind kind, Object& target, std::string_view operation,
                           const Value& arg) {
    const int k = static_cast<int>(kind);
    // The first call added for a kind also makes the trigger start taking it, so such events no
    // longer climb to an ancestor.
    return lists_[k].Add(target, operation, arg, gameObject(), "EventTrigger", kEventNames[k]);
}

bool EventTrigger::HandlesPointer(PointerEventKind kind) const {
    return !lists_[static_cast<int>(kind)].empty();
}

}  // namespace ss
