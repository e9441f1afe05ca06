/*
 * Finds the ad manager by its registered type name, so the menus need no include of its class, and
 * sends it one operation call by name after the phone, purchase and null checks.
 */
#include "game/menus/menu_ads.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "game/level/saved_progress.h"
#include "kits/browser/browser.h"

namespace ss::game {

Behaviour* FindAdManager(Engine& engine) {
    const TypeInfo* ads = TypeRegistry::Get().Find("ADManager");
    if (!ads) return nullptr;
    Behaviour* found = nullptr;
    engine.ForEachLoadedObject([&](GameObject& g) {
        // The callback has no way to end the walk, so once found is set the later objects are
        // passed over and the first match stands.
        if (found || !g.activeInHierarchy()) return;
        for (const auto& c : g.components())
            if (const TypeInfo* type = TypeRegistry::Get().Of(*c); type && type->IsA(*ads))
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    found = b;
                    return;
                }
    });
    return found;
}

void RequestMenuInterstitial(Engine& engine, Behaviour* admanager, const char* caller) {
    if (!Browser::Of(engine).onPhone()) return;
    if (engine.store().GetInt(progress::kRemoveAds) != 0) return;
    if (!admanager) return;
    CallResult r = CallOperation(*admanager, "ShowInterstitial", {});
    if (!r.ok) log::Error(std::string(caller) + ": " + r.error);
}

}  // namespace ss::game
