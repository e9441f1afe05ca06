#include "game/autopilot/pilot_controls.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"

namespace ss::game::pilot {

bool Shown(Scene& scene, const char* path) {
    const GameObject* g = scene.Find(path);
    return g && g->activeInHierarchy();
}

bool Ready(Scene& scene, const char* path) {
    const GameObject* g = scene.Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    const Button* b = g->GetComponent<Button>();
    return !b || b->interactable;
}

}  // namespace ss::game::pilot
