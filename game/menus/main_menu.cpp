#include "game/menus/main_menu.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/async_load.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/menus/menu_ads.h"
#include "kits/browser/browser.h"

namespace ss::game {

void MainMenu::Reflect(TypeBuilder<MainMenu>& t) {
    t.Field("LoadingDailog", &MainMenu::LoadingDailog)
        .Required()
        .Field("loadingSlider", &MainMenu::loadingSlider)
        .Field("startBtnSound", &MainMenu::startBtnSound)
        .Property("asyncLevelLoad", &MainMenu::loading)
        .Property("loadProgress", &MainMenu::loadProgress)
        .Field("myAudio", &MainMenu::myAudio)
        .Required()
        .State("admanager", &MainMenu::admanager)
        .Op("PlayButton", &MainMenu::PlayButton)
        .Op("PlayButtonSound", &MainMenu::PlayButtonSound)
        .Op("Reset", &MainMenu::Reset)
        .Op("RemoveAdsButton", &MainMenu::RemoveAdsButton)
        .Op("MoreGamesButton", &MainMenu::MoreGamesButton)
        .Op("RateUsButton", &MainMenu::RateUsButton)
        .Op("Loading", &MainMenu::Loading);
}

void MainMenu::Start() {
    admanager = FindAdManager(engine());
    time().timeScale = 1.0f;
    time().neverSleep = true;
}

void MainMenu::Update() {
    if (!asyncLevelLoad) return;
    Image* bar = loadingSlider.get();
    if (!bar) {
        // The one failure the menus handle: the load goes on without its bar.
        log::Info("Async not loaded!");
        return;
    }
    bar->SetFillAmount(std::clamp(asyncLevelLoad->progress(), 0.0f, 1.0f));
}

void MainMenu::PlayButton() {
    if (AudioSource* audio = myAudio.get()) audio->PlayOneShot(startBtnSound);
    if (Transform* panel = LoadingDailog.get()) panel->gameObject().SetActive(true);
    // Asked for before the load starts (level select does the reverse).
    RequestMenuInterstitial(engine(), admanager.get(), "MainMenu");
    StartCoroutine(Loading("LevelSelection"));
}

Routine MainMenu::Loading(std::string LevelName) {
    asyncLevelLoad = engine().scenes().LoadSceneAsync(LevelName);
    co_await WaitUntil([this] { return asyncLevelLoad->isDone(); });
    // A finished load replaced the menu and ended this routine with it; a
    // failed one leaves the menu in place, and it goes back to idle rather
    // than keeping the player behind the loading panel for good.
    if (!asyncLevelLoad->failed()) co_return;
    log::Error("MainMenu: loading '" + LevelName + "' failed: " + asyncLevelLoad->error());
    asyncLevelLoad.reset();
    if (Transform* panel = LoadingDailog.get()) panel->gameObject().SetActive(false);
}

void MainMenu::PlayButtonSound() {
    if (AudioSource* audio = myAudio.get()) audio->Play();
}

void MainMenu::Reset() {
    // Progress, unlocks, powers and the consent answer alike.
    engine().store().DeleteAll();
}

void MainMenu::RemoveAdsButton() {
    PlayButtonSound();
}

void MainMenu::MoreGamesButton() {
    PlayButtonSound();
    Browser::Of(engine()).OpenURL(kDeveloperPage);
}

void MainMenu::RateUsButton() {
    PlayButtonSound();
    Browser::Of(engine()).OpenURL(kGamePage);
}

bool MainMenu::loading() const {
    return asyncLevelLoad && !asyncLevelLoad->isDone();
}

float MainMenu::loadProgress() const {
    return asyncLevelLoad ? asyncLevelLoad->progress() : 0.0f;
}

}  // namespace ss::game
