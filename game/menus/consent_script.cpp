/*
 * Holds the next scene back until the player has answered. Start binds the dialog and reads the
 * stored flag: 0 shows the panel and waits for a button, while another value goes straight on
 * through No. Yes and No both hide the panel and load nextSceneIndex, but only Yes writes the
 * flag.
 */
#include "game/menus/consent_script.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/level/saved_progress.h"
#include "kits/browser/browser.h"

namespace ss::game {

void ConsentScript::Reflect(TypeBuilder<ConsentScript>& t) {
    t.Field("nextSceneIndex", &ConsentScript::nextSceneIndex)
        .Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
        .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
        .State("dialog", &ConsentScript::dialog)
        .ContentCheck(&ConsentScript::CheckContent)
        .Op("Yes", &ConsentScript::Yes)
        .Op("No", &ConsentScript::No)
        .Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
        .Op("openTermPolicy", &ConsentScript::openTermPolicy);
}

std::string ConsentScript::CheckContent(const ConsentScript& c) {
    if (c.transform().childCount() == 0) return "needs a child 0: the dialog panel";
    return {};
}

void ConsentScript::Start() {
    // CheckContent refuses an object without children, which is why GetChild(0) is dereferenced
    // here without a test.
    dialog = &transform().GetChild(0)->gameObject();
    if (engine().store().GetInt(progress::kIsFirstTime) == 0) {
        dialog->SetActive(true);
        return;
    }
    // A player who once accepted never sees the dialog again.
    No();
}

void ConsentScript::Yes() {
    // Written before the load is requested, so a later Start of this script reads 1 and skips the
    // dialog.
    engine().store().SetInt(progress::kIsFirstTime, 1);
    if (GameObject* d = dialog.get()) d->SetActive(false);
    engine().scenes().LoadScene(nextSceneIndex);
}

// Also the way through for players who accepted earlier, so storing a refusal here would overwrite
// their consent.
void ConsentScript::No() {
    // Nothing is stored, and the answer goes to no ad network.
    if (GameObject* d = dialog.get()) d->SetActive(false);
    engine().scenes().LoadScene(nextSceneIndex);
}

void ConsentScript::openPrivacyPolicy() {
    Browser::Of(engine()).OpenURL(PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
    Browser::Of(engine()).OpenURL(TermConditionsLink);
}

}  // namespace ss::game
