/*
 * Turns pointer presses into three configured call lists. Awake resolves the configured targets
 * and operations; pointer-down and pointer-up keep a set of the pointers holding the button, and
 * only its changes between empty and non-empty run the press and release calls. Clicks do not read
 * that set. The scripted operations send a fixed pointer id through the same handlers, so they
 * share the set with real fingers.
 */
#include "engine/ui/button.h"

#include "engine/core/type_builder.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

// The pointer handlers are overloaded, so the casts pick the versions without arguments as
// operations.
void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClickTargets", &Button::onClickTargets)
        .Field("onClick", &Button::onClick)
        .Field("onPressTargets", &Button::onPressTargets)
        .Field("onPress", &Button::onPress)
        .Field("onReleaseTargets", &Button::onReleaseTargets)
        .Field("onRelease", &Button::onRelease)
        .Property("pressed", &Button::pressed)
        .Property("isInteractable", &Button::isInteractable)
        .Op("OnPointerDown", static_cast<void (Button::*)()>(&Button::OnPointerDown))
        .Op("OnPointerUp", static_cast<void (Button::*)()>(&Button::OnPointerUp))
        .Op("OnPointerClick", static_cast<void (Button::*)()>(&Button::OnPointerClick))
        .ContentCheck(&Button::Problems);
}

// The resolved calls and held pointers start at their defaults here, so Awake must run before the
// copied configuration takes effect.
Button::Button(const Button& o)
    : Behaviour(o),
      PointerHandler(o),
      interactable(o.interactable),
      onClickTargets(o.onClickTargets),
      onClick(o.onClick),
      onPressTargets(o.onPressTargets),
      onPress(o.onPress),
      onReleaseTargets(o.onReleaseTargets),
      onRelease(o.onRelease) {}

std::string Button::Problems(const Button& b) {
    std::string all = UiCallList::Check(b.onClickTargets, b.onClick, b.gameObject(), "onClick");
    AddUiProblem(all, UiCallList::Check(b.onPressTargets, b.onPress, b.gameObject(), "onPress"));
    AddUiProblem(all,
                 UiCallList::Check(b.onReleaseTargets, b.onRelease, b.gameObject(), "onRelease"));
    return all;
}

void Button::Awake() {
    clickCalls_.Resolve(onClickTargets, onClick, gameObject(), "Button", "onClick");
    pressCalls_.Resolve(onPressTargets, onPress, gameObject(), "Button", "onPress");
    releaseCalls_.Resolve(onReleaseTargets, onRelease, gameObject(), "Button", "onRelease");
}

UiCallList& Button::List(Event event) {
    switch (event) {
        case Event::Press:
            return pressCalls_;
        case Event::Release:
            return releaseCalls_;
        case Event::Click:
            break;
    }
    return clickCalls_;
}

const UiCallList& Button::calls(Event event) const {
    return const_cast<Button*>(this)->List(event);
}

// The event's value indexes the names, so their order must follow the enum: Press is 1 and gives
// onPress.
bool Button::AddCall(Event event, Object& target, std::string_view operation, const Value& arg) {
    static constexpr const char* kNames[] = {"onClick", "onPress", "onRelease"};
    return List(event).Add(target, operation, arg, gameObject(), "Button",
                           kNames[static_cast<int>(event)]);
}

// Interactability is not asked here, so a live but non-interactable button still takes the press
// instead of passing it to an ancestor.
bool Button::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::Click;
}

void Button::OnPointerDown(PointerEventData& e) {
    if (!isInteractable()) return;
    for (int i = 0; i < presserCount_; ++i)
        if (pressers_[i] == e.pointerId) return;
    // A pointer beyond the array's 12 places is dropped, and its later up then matches nothing.
    if (presserCount_ == static_cast<int>(pressers_.size())) return;
    pressers_[presserCount_++] = e.pointerId;
    // Pointers 3 and 5 go down, then 3 and 5 lift: the count runs 1, 2, 1, 0, with press calls at
    // the first step and release calls at the last.
    if (presserCount_ == 1) pressCalls_.Invoke(*this);
}

bool Button::RemovePresser(int pointerId) {
    for (int i = 0; i < presserCount_; ++i)
        if (pressers_[i] == pointerId) {
            // The last entry fills the gap, as order does not matter: removing 3 from 3, 5, 7
            // leaves 7, 5.
            pressers_[i] = pressers_[--presserCount_];
            return true;
        }
    return false;
}

void Button::OnPointerUp(PointerEventData& e) {
    // An up whose down was refused removes nothing, so it cannot cause a release.
    if (RemovePresser(e.pointerId) && presserCount_ == 0) releaseCalls_.Invoke(*this);
}

void Button::OnPointerClick(PointerEventData&) {
    if (isInteractable()) clickCalls_.Invoke(*this);
}

void Button::OnPointerDown() {
    PointerEventData e;
    e.pointerId = PointerEventData::kScriptedPointer;
    OnPointerDown(e);
}

void Button::OnPointerUp() {
    PointerEventData e;
    e.pointerId = PointerEventData::kScriptedPointer;
    OnPointerUp(e);
}

void Button::OnPointerClick() {
    PointerEventData e;
    e.pointerId = PointerEventData::kScriptedPointer;
    OnPointerClick(e);
}

void Button::OnDisable() {
    // A held button that disappears (a control set hidden mid-press) lets go,
    // so nothing it started keeps running; not while its scene is ending.
    if (presserCount_ == 0) return;
    // Cleared before the calls, so they see the button unpressed and a finger lifting later cannot
    // release it twice.
    presserCount_ = 0;
    if (!gameObject().destroying()) releaseCalls_.Invoke(*this);
}

}  // namespace ss
