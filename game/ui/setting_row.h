#pragma once
// One line of the settings screen: a setting's value between its - and +
// buttons (or one button that toggles or goes round). The buttons call Down
// and Up; the value text follows the setting however it changed.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class SettingRow : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<SettingRow>& t);

    void OnEnable() override;
    void LateUpdate() override;

    // A setting's name: MusicVolume, EffectsVolume, ControlsSize,
    // ControlsOpacity, Fullscreen or Quality.
    std::string setting;
    Ref<ss::Text> value;

    void Up();
    void Down();

  private:
    void Show();
    uint32_t shown_ = 0;
};

}  // namespace ss::game
