#pragma once
// A pressable widget. It is touched through a graphic on its object or below
// it (its image). Three call lists are bound in content (see ui_call_list.h):
// `onClick` (a down and up on the button while it is interactable),
// `onPress` (the first pointer goes down on it) and `onRelease` (the last
// pointer that pressed it lifts, or the button is switched off while held).
// A button that is not interactable ignores new presses and clicks; a press
// made before it was disabled still gets its release.
//
// The scenario runner presses a button by name through the operations
// OnPointerDown, OnPointerUp and OnPointerClick (a tap is the three in that
// order); they act like one more finger.
#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_call_list.h"

namespace ss {

template <class T>
class TypeBuilder;

class Button : public Behaviour, public PointerHandler {
  public:
    enum class Event { Click, Press, Release };

    static void Reflect(TypeBuilder<Button>& t);
    Button() = default;
    // A copy takes the configuration only: it resolves its calls when it
    // wakes and starts unpressed.
    Button(const Button& other);

    bool interactable = true;
    std::vector<Ref<Object>> onClickTargets;
    std::vector<std::string> onClick;
    std::vector<Ref<Object>> onPressTargets;
    std::vector<std::string> onPress;
    std::vector<Ref<Object>> onReleaseTargets;
    std::vector<std::string> onRelease;

    // Interactable, active and enabled.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return presserCount_ > 0; }

    // A call bound from code, resolved at once (`arg` none: no argument).
    bool AddCall(Event event, Object& target, std::string_view operation, const Value& arg = {});
    const UiCallList& calls(Event event) const;
    // What is wrong with the content's calls (empty: nothing).
    static std::string Problems(const Button& b);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // The scripted pointer's press, release and click.
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerClick();

    void Awake() override;
    void OnDisable() override;

  private:
    UiCallList& List(Event event);
    bool RemovePresser(int pointerId);

    UiCallList clickCalls_, pressCalls_, releaseCalls_;
    std::array<int, 12> pressers_{};
    int presserCount_ = 0;
};

}  // namespace ss
