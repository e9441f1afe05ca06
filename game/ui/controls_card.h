#pragma once
// The pause panel's CONTROLS card: its keyboard and controller columns name
// the keys and buttons bound now, so a rebound FIRE reads as its new key.
// Written when the card opens and again whenever a binding changes while it
// is up (the settings screen opens over the pause panel).
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class PlayerSettings;

class ControlsCard : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ControlsCard>& t);

    void OnEnable() override;
    void Update() override;

    Ref<ss::Text> keyboardText;
    Ref<ss::Text> controllerText;

    // The columns as they read for these bindings, one line per row of the
    // card: move, fire, missile, moves and powers, beast and car, pause,
    // full screen.
    static std::string KeyboardColumn(const PlayerSettings& settings);
    static std::string ControllerColumn(const PlayerSettings& settings);

  private:
    void Write();
    uint32_t shown_ = 0;
};

}  // namespace ss::game
