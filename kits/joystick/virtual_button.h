#pragma once
// An on-screen button that holds a named virtual button ("FireBullets") down
// while any finger presses it; scripts read it with Input's GetButton. It is
// let go when the last finger lifts, or when the widget is switched off
// while held (a hidden control must not keep firing).
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"

namespace ss {

template <class T>
class TypeBuilder;

class VirtualButton : public Behaviour, public PointerHandler {
  public:
    static void Reflect(TypeBuilder<VirtualButton>& t);
    VirtualButton() = default;
    // A copy takes the name and starts released.
    VirtualButton(const VirtualButton& other) : Behaviour(other), buttonName(other.buttonName) {}

    std::string buttonName;

    bool held() const { return presserCount_ > 0; }
    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const VirtualButton& b);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    // The scripted pointer's press and release.
    void OnPointerDown();
    void OnPointerUp();

    void OnDisable() override;

  private:
    void Publish(bool down);

    std::array<int, 12> pressers_{};
    int presserCount_ = 0;
};

}  // namespace ss
