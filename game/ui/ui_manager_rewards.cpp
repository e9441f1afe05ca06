// UIManager: points from kills, the level result, unlocks of the next level
// and of the robot's powers.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/power_grants.h"
#include "game/level/saved_progress.h"
#include "game/ui/ui_manager.h"
#include "kits/browser/browser.h"

namespace ss::game {

namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}

// Child 0 of a power button is its unlock marker.
void SetMarkerActive(const Ref<::ss::Button>& button, bool active) {
    if (::ss::Button* b = button.get())
        if (Transform* marker = b->transform().GetChild(0)) marker->gameObject().SetActive(active);
}

// The level's points target, or -1 before a level has started.
int PointsToWin() {
    const GameManager* manager = GameManager::instance;
    const LevelStats* stats = manager ? manager->levelStats.get() : nullptr;
    return stats ? stats->pointsToWin : -1;
}

}  // namespace

void UIManager::AddToReward(int enemyPoints, int spawnvalue) {
    Reward(enemyPoints);
    StartCoroutine(SpawnEnemy(spawnvalue));
    // Every reward that finds the target reached schedules one more win; the
    // first to run freezes the scene and holds the rest.
    if (const int target = PointsToWin(); target >= 0 && currentPoints >= target)
        Invoke("WinDelay", 3.5f);
}

void UIManager::AddToReward(int enemyPoints) {
    Reward(enemyPoints);
    if (const int target = PointsToWin(); target >= 0 && currentPoints >= target)
        Invoke("WinDelay", 3.5f);
}

void UIManager::Reward(int enemyPoints) {
    currentPoints += enemyPoints;
    ShowLevelPoints();
    ++count;
    if (GameObject* label = inGameRewardTxt.get()) {
        if (::ss::Text* text = label->GetComponentInChildren<::ss::Text>(true))
            text->text = "+ " + std::to_string(enemyPoints);
        if (!label->activeSelf()) label->SetActive(true);
    }
    // Each reward hides the text 1.5 s after itself.
    Invoke("DisableReawrdTxt", 1.5f);
}

void UIManager::DisableReawrdTxt() {
    SetActive(inGameRewardTxt, false);
}

void UIManager::ShowLevelPoints() {
    const ::ss::SettingsStore& store = engine().store();
    if (::ss::Slider* s = levelPoints.get()) s->SetValue(static_cast<float>(currentPoints));
    if (::ss::Slider* s = XP.get())
        s->SetValue(static_cast<float>(store.GetInt(progress::kLevelPoints)));
    if (::ss::Slider* s = powerBar.get())
        s->SetValue(static_cast<float>(store.GetInt(progress::kRoboStrength)));
    if (::ss::Text* t = gainedPTS.get()) t->text = std::to_string(currentPoints);
    if (::ss::Text* t = totalPTS.get())
        if (const int target = PointsToWin(); target >= 0) t->text = std::to_string(target);
}

void UIManager::WinDelay() {
    GameOverUI(true);
}

void UIManager::LoseDelay() {
    GameOverUI(false);
}

void UIManager::GameOverUI(bool result) {
    ::ss::SettingsStore& store = engine().store();
    StopAllAudios();
    ::ss::AudioSource* audio =
        GameManager::instance ? GameManager::instance->myAudio.get() : nullptr;
    if (result) {
        if (audio) audio->PlayOneShot(winAud);
        SetActive(WinDialouge, true);
        store.SetInt(progress::kLevelPoints, store.GetInt(progress::kLevelPoints) + currentPoints);
        if (store.GetInt(progress::kCurrentLevel) == 19)
            SetActive(Next, false);
        else
            UnlockLevel();
    } else {
        if (audio) audio->PlayOneShot(loseAud);
        SetActive(LoseDialouge, true);
    }
    // The level-end ad is for phones only (the pause asks everywhere).
    if (::ss::Browser::Of(engine()).onPhone() && store.GetInt(progress::kRemoveAds) == 0)
        AskAdManager("GameplayAd");
    // Freezes every pending wait, delayed call and the countdown until the
    // player leaves through the panel.
    time().timeScale = 0.0f;
}

void UIManager::UnlockLevel() {
    ::ss::SettingsStore& store = engine().store();
    const int current = store.GetInt(progress::kCurrentLevel);
    if (current == store.GetInt(progress::kUnlockedLevels))
        store.SetInt(progress::kUnlockedLevels, current + 1);
}

void UIManager::CheckPowers() {
    UnlockPowers();
    const ::ss::SettingsStore& store = engine().store();
    for (size_t i = 0; i < powerButtons.size(); ++i) {
        ::ss::Button* button = powerButtons[i].get();
        if (!button) continue;
        ::ss::Image* image = button->gameObject().GetComponent<::ss::Image>();
        if (store.GetInt(progress::RobPower(static_cast<int>(i))) != 0) {
            if (image) image->raycastTarget = true;
            button->interactable = true;
        } else if (image && i < lockImage.size()) {
            // The button's enabled state stays as the content set it.
            image->overrideSprite = lockImage[i];
        }
    }
}

void UIManager::UnlockPowers() {
    ::ss::SettingsStore& store = engine().store();
    GrantLevelStartPower(store, store.GetInt(progress::kCurrentLevel));
}

void UIManager::UnlockPowerAnimations() {
    ::ss::SettingsStore& store = engine().store();
    const LevelStartHighlights shown =
        StoreLevelStartHighlights(store, store.GetInt(progress::kCurrentLevel));
    if (shown.power0) {
        if (!unlockImages.empty()) SetActive(unlockImages[0], true);
        if (!powerButtons.empty()) SetMarkerActive(powerButtons[0], true);
    }
    // Shown on every start of its level, not only the first.
    if (shown.power1) {
        if (unlockImages.size() > 1) SetActive(unlockImages[1], true);
        if (powerButtons.size() > 1) SetMarkerActive(powerButtons[1], true);
    }
    Invoke("DisableUnlockAnims", 10.0f);
}

void UIManager::DisableUnlockAnims() {
    for (size_t i = 0; i < 4; ++i) {
        if (i < unlockImages.size()) SetActive(unlockImages[i], false);
        if (i < powerButtons.size()) SetMarkerActive(powerButtons[i], false);
    }
}

}  // namespace ss::game
