#include "game/ui/controls_look.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/ui/ui_opacity.h"
#include "game/settings/player_settings.h"

namespace ss::game {

void ControlsLook::Reflect(ss::TypeBuilder<ControlsLook>&) {}

void ControlsLook::OnEnable() {
    applied_ = 0;
    Apply();
}

void ControlsLook::LateUpdate() {
    Apply();
}

void ControlsLook::Apply() {
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    if (applied_ == settings.version()) return;
    applied_ = settings.version();
    const float size = settings.Get(Setting::ControlsSize) / 100.0f;
    transform().SetLocalScale(glm::vec3(size, size, 1.0f));
    if (ss::UiOpacity* fade = gameObject().GetComponent<ss::UiOpacity>())
        fade->alpha = settings.Get(Setting::ControlsOpacity) / 100.0f;
}

}  // namespace ss::game
