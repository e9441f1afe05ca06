#include "game/menus/donot_destroy.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss::game {

Ref<GameObject> DonotDestroy::env;

void DonotDestroy::Reflect(TypeBuilder<DonotDestroy>& t) {
    t.Static("env", &DonotDestroy::env).Op("LoadScene", &DonotDestroy::LoadScene);
}

void DonotDestroy::Start() {
    env = &gameObject();
    engine().KeepAcrossLoads(gameObject());
    Invoke("LoadScene", 3.0f);
}

void DonotDestroy::LoadScene() {
    engine().scenes().LoadScene("GamePlay");
}

}  // namespace ss::game
