// The opening screens and the menus' buttons, driven directly.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/menus/consent_script.h"
#include "game/menus/donot_destroy.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/start_next_scene.h"
#include "kits/browser/browser.h"
#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

using game::ConsentScript;
using game::LevelSelection;
using game::MainMenu;

TEST(StartNextScene, SetsTheFrameRateAndLoadsItsSceneAfterItsGameTime) {
    MenuTest t;
    ASSERT_TRUE(t.Load("Splash"));
    EXPECT_EQ(t.engine().time().targetFrameRate, 60);
    // The position is read when the wait ends.
    t.Get<game::StartNextScene>("/Splash").mNextScene = 2;
    // Adds up game time only: 3.0 s here, nothing during the 10 s at scale 0, then 2.9 s makes 5.9
    // s and the splash still stands. The last 0.2 s reaches 6.1 s, so the wait must end between
    // those two sums.
    t.Advance(3.0);
    // Game time: a time scale of 0 holds the splash.
    t.engine().time().timeScale = 0.0f;
    t.Advance(10.0);
    EXPECT_EQ(t.sceneName(), "Splash");
    t.engine().time().timeScale = 1.0f;
    t.Advance(2.9);
    EXPECT_EQ(t.sceneName(), "Splash");
    t.Advance(0.2);
    EXPECT_EQ(t.sceneName(), "MainMenu");
}

TEST(ConsentScript, ReturningPlayerNeverSeesTheDialog) {
    MenuTest t;
    // Despite the key's name, a stored 1 marks a player who has already answered. It has to be in
    // the store before Load, because the script's start step runs inside Load and decides there.
    t.store().SetInt("IsFirstTime", 1);
    ASSERT_TRUE(t.Load("Consent"));
    ConsentScript& consent = t.Get<ConsentScript>("/Canvas");
    EXPECT_EQ(consent.dialog.get(), &t.Object("/Canvas/Dialog"));
    EXPECT_FALSE(consent.dialog->activeSelf());
    // The start step only asks for the switch; the old scene stays active until the next frame has
    // run. That is why the dialog could still be looked at above.
    EXPECT_TRUE(t.engine().sceneSwitchPending());
    t.Frames(1);
    EXPECT_EQ(t.sceneName(), "MainMenu");
}

TEST(ConsentScript, LinksOpenTheirPagesAndARefusedLinkChangesNothing) {
    MenuTest t;
    ASSERT_TRUE(t.Load("Consent"));
    ConsentScript& consent = t.Get<ConsentScript>("/Canvas");
    Browser& browser = Browser::Of(t.engine());
    consent.openPrivacyPolicy();
    consent.openTermPolicy();
    ASSERT_EQ(browser.opened().size(), 2u);
    EXPECT_EQ(browser.opened()[0], consent.PrivacyPolicyLink);
    EXPECT_EQ(browser.opened()[1], consent.TermConditionsLink);

    log::Capture capture;
    // An empty address is the one the browser refuses. The list of opened pages must stay at two,
    // and the refusal must neither close the dialog nor leave the scene.
    consent.PrivacyPolicyLink.clear();
    consent.openPrivacyPolicy();
    EXPECT_TRUE(capture.Contains("Browser: not opening '': the address is empty"));
    EXPECT_EQ(browser.opened().size(), 2u);
    t.Frames(2);
    EXPECT_EQ(t.sceneName(), "Consent");
    EXPECT_TRUE(consent.dialog->activeSelf());
}

TEST(ConsentScript, ObjectWithoutADialogChildIsRefused) {
    MenuTest t{MenusFixture("flow")};
    log::Capture capture;
    // The missing child makes the whole scene load fail instead of leaving a half-working dialog.
    // The error has to tell both what is needed and which object lacks it.
    EXPECT_FALSE(t.Load("ConsentNoDialog"));
    const std::string& error = t.engine().scenes().lastError();
    EXPECT_NE(error.find("needs a child 0: the dialog panel"), std::string::npos) << error;
    EXPECT_NE(error.find("/Consent"), std::string::npos) << error;
}

TEST(DonotDestroy, KeepsItsObjectAndLoadsTheGameplayScene) {
    MenuTest t;
    ASSERT_TRUE(t.Load("Loader"));
    // Kept alive from its start on.
    GameObject* kept = t.engine().persistentScene().Find("/Loader");
    ASSERT_NE(kept, nullptr);
    // This reference is used again after the scene change. It stays valid only because the object
    // lives in the persistent scene and not in the one being replaced.
    GameObject& loader = *kept;
    EXPECT_EQ(game::DonotDestroy::env.get(), &loader);
    // The two steps bracket the wait: at 2.95 s the loader scene is still active, and by 3.05 s
    // the gameplay scene has taken over.
    t.Advance(2.95);
    EXPECT_EQ(t.sceneName(), "Loader");
    t.Advance(0.1);
    EXPECT_EQ(t.sceneName(), "GamePlay");
    EXPECT_EQ(game::DonotDestroy::env.get(), &loader);
    EXPECT_TRUE(loader.activeInHierarchy());
}

TEST(LevelSelection, SelectLevelStoresTheLevelIndex) {
    // Levels are numbered from 1 on the buttons but stored from 0, so 7 is stored as 6. Each
    // number gets a fresh MenuTest, since a choice leaves the level select scene.
    for (int levelNo : {1, 7, 20}) {
        MenuTest t;
        t.store().SetInt("UnlockedLevels", 19);
        ASSERT_TRUE(t.Load("LevelSelection"));
        LevelSelection& select = t.Get<LevelSelection>("/LevelSelection");
        select.SelectLevel(levelNo);
        EXPECT_EQ(t.store().GetInt("CurrentLevel"), levelNo - 1);
        EXPECT_EQ(t.Get<AudioSource>("/LevelSelection").lastPlayed(), "click");
        // The panel must be up as soon as SelectLevel returns, while the scene itself only follows
        // some frames later.
        EXPECT_TRUE(t.Object("/Canvas/LoadingPanel").activeSelf());
        ASSERT_TRUE(t.RunUntilScene("GamePlay")) << levelNo;
    }
}

TEST(LevelSelection, NegativeUnlockedLevelsStillOffersLevelOne) {
    MenuTest t;
    t.store().SetInt("UnlockedLevels", -4);
    log::Capture capture;
    ASSERT_TRUE(t.Load("LevelSelection"));
    LevelSelection& select = t.Get<LevelSelection>("/LevelSelection");
    // The field keeps the raw value, so the bad number is logged and not silently corrected. Only
    // the buttons treat it as if nothing beyond level 1 were unlocked.
    EXPECT_EQ(select.unlocklevels, -4);
    EXPECT_TRUE(capture.Contains("\"UnlockedLevels\" reads -4"));
    EXPECT_TRUE(t.Get<Button>("/Canvas/Page 1/Level 1").interactable);
    EXPECT_FALSE(t.Get<Button>("/Canvas/Page 1/Level 2").interactable);
}

// A level a player cannot choose yet wears its padlock; an open one does not.
TEST(LevelSelection, LockedLevelsShowTheirPadlock) {
    for (int unlocked : {0, 3, 19, 25}) {
        SCOPED_TRACE(unlocked);
        MenuTest t;
        t.store().SetInt("UnlockedLevels", unlocked);
        ASSERT_TRUE(t.Load("LevelSelection"));
        for (int level = 1; level <= 20; ++level) {
            const std::string button =
                std::string(level <= 10 ? "/Canvas/Page 1" : "/Canvas/Page 2") + "/Level " +
                std::to_string(level);
            const bool open = level <= unlocked + 1;
            EXPECT_EQ(t.Get<Button>(button).interactable, open) << button;
            EXPECT_EQ(t.Object(button + "/Lock").activeSelf(), !open) << button;
        }
    }
}

TEST(MainMenu, StoreButtonsClickAndOpenTheirPages) {
    MenuTest t;
    ASSERT_TRUE(t.Load("MainMenu"));
    MainMenu& menu = t.Get<MainMenu>("/MainMenu");
    Browser& browser = Browser::Of(t.engine());
    AudioSource& audio = t.Get<AudioSource>("/MainMenu");
    menu.RemoveAdsButton();
    EXPECT_EQ(audio.lastPlayed(), "click");
    // This button only clicks. The list being empty here also means that the two pages counted
    // below come from the other two buttons.
    EXPECT_TRUE(browser.opened().empty());
    menu.MoreGamesButton();
    menu.RateUsButton();
    ASSERT_EQ(browser.opened().size(), 2u);
    EXPECT_EQ(browser.opened()[0], MainMenu::kDeveloperPage);
    EXPECT_EQ(browser.opened()[1], MainMenu::kGamePage);
    // No scene change, no load.
    t.Frames(2);
    EXPECT_EQ(t.sceneName(), "MainMenu");
    EXPECT_FALSE(menu.asyncLevelLoad);
}

TEST(MainMenu, ResetClearsTheStoreSilentlyAndStays) {
    MenuTest t;
    t.store().SetInt("UnlockedLevels", 9);
    t.store().SetInt("IsFirstTime", 1);
    ASSERT_TRUE(t.Load("MainMenu"));
    MainMenu& menu = t.Get<MainMenu>("/MainMenu");
    menu.Reset();
    EXPECT_FALSE(t.store().HasKey("UnlockedLevels"));
    EXPECT_FALSE(t.store().HasKey("IsFirstTime"));
    // An empty name means that no sound was played, not even the click the other buttons make.
    EXPECT_EQ(t.Get<AudioSource>("/MainMenu").lastPlayed(), "");
    t.Frames(1);
    // Loading the scene again would have built a new component, so finding the same one after a
    // frame shows that the menu stayed as it was.
    EXPECT_EQ(&t.Get<MainMenu>("/MainMenu"), &menu);
}

}  // namespace
}  // namespace ss::test
