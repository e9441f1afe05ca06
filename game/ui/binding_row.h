#pragma once
// One action of the settings screen's bindings: its key and its controller
// button, each on a button. A click asks for the next key (or controller
// button) pressed, which then does that action; Escape or Start cancels.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class BindingRow : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<BindingRow>& t);

    void OnEnable() override;
    void LateUpdate() override;

    std::string action;  // an action's name: MoveForward, FireBullets, Power1, ...
    Ref<ss::Text> label;
    Ref<ss::Text> keyCaption;
    Ref<ss::Text> buttonCaption;

    void ListenKey();
    void ListenButton();

  private:
    void Show();
    uint32_t shown_ = 0;
};

}  // namespace ss::game
