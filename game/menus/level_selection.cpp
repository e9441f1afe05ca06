#include "game/menus/level_selection.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/async_load.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_ads.h"

namespace ss::game {

namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}

}  // namespace

void LevelSelection::Reflect(TypeBuilder<LevelSelection>& t) {
    t.Property("asyncLevelLoad", &LevelSelection::loading)
        .Property("loadProgress", &LevelSelection::loadProgress)
        .Field("myAudio", &LevelSelection::myAudio)
        .Required()
        .Field("LoadingFiller", &LevelSelection::LoadingFiller)
        .Field("LoadingDailog", &LevelSelection::LoadingDailog)
        .Required()
        .Field("levelBtns", &LevelSelection::levelBtns)
        .Required()
        .Field("firstTenLevels", &LevelSelection::firstTenLevels)
        .Required()
        .Field("lastTenLevels", &LevelSelection::lastTenLevels)
        .Required()
        .State("unlocklevels", &LevelSelection::unlocklevels)
        .State("admanager", &LevelSelection::admanager)
        .ContentCheck(&LevelSelection::CheckContent)
        .Op("SelectLevel", &LevelSelection::SelectLevel)
        .Op("BackToMenu", &LevelSelection::BackToMenu)
        .Op("RightArrow", &LevelSelection::RightArrow)
        .Op("LeftArrow", &LevelSelection::LeftArrow)
        .Op("PlayClickSound", &LevelSelection::PlayClickSound)
        .Op("Loading", &LevelSelection::Loading);
}

// Empty entries pass, since Start skips them; only an object that lacks a Button is refused.
std::string LevelSelection::CheckContent(const LevelSelection& s) {
    for (size_t i = 0; i < s.levelBtns.size(); ++i)
        if (const GameObject* b = s.levelBtns[i].get(); b && !b->GetComponent<Button>())
            return "levelBtns element " + std::to_string(i) + " (" + b->Path() + ") has no Button";
    return {};
}

void LevelSelection::Awake() {
    // The swipe strip reads its lock marks from "Unlocked", which winning a
    // level does not write; kept in step with "UnlockedLevels" here, before
    // any script of the screen starts, so the strip marks what the pages do.
    SettingsStore& store = engine().store();
    const int unlocked = store.GetInt(progress::kUnlockedLevels);
    if (store.GetInt(progress::kUnlocked) != unlocked) store.SetInt(progress::kUnlocked, unlocked);
}

void LevelSelection::Start() {
    admanager = FindAdManager(engine());
    unlocklevels = engine().store().GetInt(progress::kUnlockedLevels);
    // Levels 1 to unlocklevels + 1; a value past the last button stops there.
    int last = std::min(unlocklevels, static_cast<int>(levelBtns.size()) - 1);
    if (unlocklevels < 0) {
        // Only a store filled by other means holds this; level 1 stays open.
        log::Error("LevelSelection: \"UnlockedLevels\" reads " + std::to_string(unlocklevels) +
                   ", not a level index; offering level 1");
        last = std::min(0, static_cast<int>(levelBtns.size()) - 1);
    }
    for (int i = 0; i <= last; ++i)
        if (GameObject* b = levelBtns[i].get())
            if (Button* button = b->GetComponent<Button>()) button->interactable = true;
    // A locked level shows its padlock, so a player sees which levels wait
    // (a button that only ignores touches looks like one that is broken).
    for (const Ref<GameObject>& ref : levelBtns) {
        GameObject* b = ref.get();
        Transform* lock = b ? b->transform().Find("Lock") : nullptr;
        const Button* button = b ? b->GetComponent<Button>() : nullptr;
        if (lock && button) lock->gameObject().SetActive(!button->interactable);
    }
    time().neverSleep = true;
    // Every visit opens on the first page.
    SetActive(firstTenLevels, true);
    SetActive(lastTenLevels, false);
}

void LevelSelection::FixedUpdate() {
    if (!asyncLevelLoad) return;
    GameObject* filler = LoadingFiller.get();
    Image* bar = filler ? filler->GetComponent<Image>() : nullptr;
    if (!bar) {
        log::Info("Async not loaded!");
        return;
    }
    bar->SetFillAmount(asyncLevelLoad->progress());
}

void LevelSelection::SelectLevel(int levelNo) {
    const int highest = std::max(engine().store().GetInt(progress::kUnlockedLevels), 0);
    if (levelNo < 1 || levelNo - 1 > highest || levelNo > static_cast<int>(levelBtns.size()))
        return;
    PlayClickSound();
    engine().store().SetInt(progress::kCurrentLevel, levelNo - 1);
    StartCoroutine(Loading("GamePlay"));
    // Asked for after the load has started (the main menu does the reverse).
    RequestMenuInterstitial(engine(), admanager.get(), "LevelSelection");
}

void LevelSelection::BackToMenu() {
    PlayClickSound();
    StartCoroutine(Loading("MainMenu"));
}

void LevelSelection::RightArrow() {
    SetActive(firstTenLevels, false);
    SetActive(lastTenLevels, true);
}

void LevelSelection::LeftArrow() {
    SetActive(firstTenLevels, true);
    SetActive(lastTenLevels, false);
}

void LevelSelection::PlayClickSound() {
    if (AudioSource* audio = myAudio.get()) audio->Play();
}

// Takes the name by value because the coroutine outlives the call that started it, and the text is
// needed again after the wait for the error message.
Routine LevelSelection::Loading(std::string LevelName) {
    // Shown before the load is requested; this routine takes it down only on failure.
    if (Transform* panel = LoadingDailog.get()) panel->gameObject().SetActive(true);
    asyncLevelLoad = engine().scenes().LoadSceneAsync(LevelName);
    co_await WaitUntil([this] { return asyncLevelLoad->isDone(); });
    // As in the main menu: a failed load gives the screen back.
    if (!asyncLevelLoad->failed()) co_return;
    log::Error("LevelSelection: loading '" + LevelName + "' failed: " + asyncLevelLoad->error());
    // Dropped only after the error text has been read. From here FixedUpdate returns at once and
    // loading() is false.
    asyncLevelLoad.reset();
    if (Transform* panel = LoadingDailog.get()) panel->gameObject().SetActive(false);
}

// False before a load and also once it is done, whether it succeeded or failed.
bool LevelSelection::loading() const {
    return asyncLevelLoad && !asyncLevelLoad->isDone();
}

// Reads 0 when no load was started or a failed one was dropped.
float LevelSelection::loadProgress() const {
    return asyncLevelLoad ? asyncLevelLoad->progress() : 0.0f;
}

}  // namespace ss::game
