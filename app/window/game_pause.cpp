#include "app/window/game_pause.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss::app {

bool PauseGame(Engine& engine) {
    // Already still (paused, or a result panel up): pausing again would only
    // cover that panel and ask for another ad.
    if (engine.time().timeScale == 0.0f) return false;
    // Looked up by name: the engine and the app do not know the game's
    // classes, only what the game registers.
    const TypeRegistry& registry = TypeRegistry::Get();
    const TypeInfo* manager = registry.Find("UIManager");
    if (!manager) return false;
    Component* found = nullptr;
    engine.ForEachLoadedObject([&](GameObject& g) {
        if (found || !g.activeInHierarchy()) return;
        for (const auto& c : g.components()) {
            const TypeInfo* type = registry.Of(*c);
            if (!type || !type->IsA(*manager)) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled())
                continue;
            found = c.get();
            return;
        }
    });
    if (!found) return false;
    CallResult r = CallOperation(*found, "Pause", {});
    if (!r.ok) log::Error("cannot pause the game: " + r.error);
    return r.ok;
}

}  // namespace ss::app
