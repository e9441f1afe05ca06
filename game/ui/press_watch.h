#pragma once
// Counts the presses an on-screen control takes, however they come: a
// finger, the mouse, a key bound to the control, a controller button or a
// scripted press. A prompt that teaches a control puts one on it and knows
// the player did the action when the count moves. A press on a control
// that is not taking presses (a locked move, a power not yet granted) does
// not count.
#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class PressWatch : public ss::Behaviour, public ss::PointerHandler {
  public:
    static void Reflect(ss::TypeBuilder<PressWatch>& t);
    // The watch on `control`, added the first time it is asked for.
    static PressWatch& On(ss::GameObject& control);

    int presses() const { return presses_; }

    bool HandlesPointer(ss::PointerEventKind kind) const override;
    void OnPointerDown(ss::PointerEventData& e) override;
    // The scripted pointer's press.
    void OnPointerDown();

  private:
    int presses_ = 0;
};

}  // namespace ss::game
