// UIManager: the opening story typed letter by letter, and the tutorial
// clips that the scene start skips.
//
// While the story is up the world is held still (time scale 0) and the
// player has no controls: the level that started under it (levels 2 to 20)
// waits for the player, so nothing can hurt the robot before LET'S GO. The
// typing runs on real time for that reason. A tap, click, Space or Return
// first shows the whole story, then closes it; a retry of the level just
// played shows one reminder line instead.
#include "engine/audio/audio_source.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/ui/ui_manager.h"
#include "kits/camera/follow_camera.h"

namespace ss::game {

namespace {
void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}
void ShowStartCanvases(GameManager& manager) {
    for (size_t i = 0; i < manager.canvas.size() && i < 2; ++i) SetActive(manager.canvas[i], true);
}
bool Shown(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeInHierarchy();
}
// The stored mark of the level whose story was read: its index + 1, so that
// 0 (never written) means none.
int StoryMark(int levelIndex) {
    return levelIndex + 1;
}
// The follow camera eases towards the robot by frame time, which the held
// world does not have: it is put behind the robot at once instead.
void FrameTheRobot(const GameManager* manager) {
    GameObject* camera = manager ? manager->mainCamera.get() : nullptr;
    if (FollowCamera* follow = camera ? camera->GetComponent<FollowCamera>() : nullptr)
        follow->SnapToTarget();
}
}  // namespace

void UIManager::Skip_Logic() {
    // Set first: a WaitAnimationClip that starts afterwards returns at its first check and does
    // not place the player again.
    hasSkipped = true;
    if (::ss::AudioSource* clip = clipAudio.get()) clip->SetMute(true);
    if (GameManager* manager = GameManager::instance) {
        manager->activePlayer = manager->robotPlayer;
        manager->SP_Player();
        ShowStartCanvases(*manager);
    }
    ShowInstruction();
}

void UIManager::ShowInstruction() {
    SetActive(initialDialogue, true);
    storyTyped_ = false;
    // Without a panel there is nothing to read or close: holding the world
    // for it would hold it for good.
    if (initialDialogue) {
        storyOpen_ = true;
        time().timeScale = 0.0f;
        HoldPlayerControls(true);
        StartCoroutine(FrameTheRobotBehindTheStory());
    }
    ::ss::SettingsStore& store = engine().store();
    const int level = store.GetInt(progress::kCurrentLevel);
    if (store.GetInt(progress::kStorySeenLevel) == StoryMark(level)) {
        // The same level again: the player knows the story; one line and
        // the confirm button at once.
        if (!initialStory.empty())
            if (::ss::Text* label = initialStory[0].get()) label->text += storyReminder;
        storyTyped_ = true;
        SetActive(okBtn, true);
        return;
    }
    typer_ = StartCoroutine(Typer());
}

::ss::Routine UIManager::Typer() {
    for (size_t i = 0; i < ss.size(); ++i) {
        typedText_ = i;
        typedLetters_ = 0;
        // The labels are appended to: they start with what the content gives.
        ::ss::Text* label = i < initialStory.size() ? initialStory[i].get() : nullptr;
        for (char c : ss[i]) {
            if (label) label->text.push_back(c);
            ++typedLetters_;
            if (::ss::AudioSource* sound = instructionSound.get()) sound->Play();
            co_await ::ss::WaitForRealSeconds(0.05f);
            // Read again: a label destroyed during the wait reads empty.
            label = i < initialStory.size() ? initialStory[i].get() : nullptr;
        }
        co_await ::ss::WaitForRealSeconds(1.5f);
    }
    typedText_ = ss.size();
    typedLetters_ = 0;
    if (::ss::AudioSource* sound = instructionSound.get()) sound->Stop();
    co_await ::ss::WaitForRealSeconds(2.0f);
    storyTyped_ = true;
    SetActive(okBtn, true);
}

::ss::Routine UIManager::FrameTheRobotBehindTheStory() {
    FrameTheRobot(GameManager::instance);
    // Again once every start has run: the level manager's start may have
    // moved the robot to another start point.
    co_await ::ss::NextFrame();
    if (storyOpen_) FrameTheRobot(GameManager::instance);
}

void UIManager::ShowWholeStory() {
    StopCoroutine(typer_);
    typer_ = {};
    for (size_t i = typedText_; i < ss.size(); ++i) {
        const size_t from = i == typedText_ ? typedLetters_ : 0;
        if (i < initialStory.size() && from < ss[i].size())
            if (::ss::Text* label = initialStory[i].get()) label->text += ss[i].substr(from);
    }
    typedText_ = ss.size();
    typedLetters_ = 0;
    if (::ss::AudioSource* sound = instructionSound.get()) sound->Stop();
    storyTyped_ = true;
    SetActive(okBtn, true);
}

void UIManager::ContinueStory() {
    // Under the pause panel the story waits for Resume.
    if (!storyOpen_ || Shown(PauseDialouge)) return;
    if (!storyTyped_) {
        ShowWholeStory();
        return;
    }
    DisableInitialStory();
}

void UIManager::DisableInitialStory() {
    // A key bound under the pause panel must not start the level behind it.
    if (Shown(PauseDialouge)) return;
    const bool wasOpen = storyOpen_;
    storyOpen_ = false;
    if (wasOpen) {
        StopCoroutine(typer_);
        typer_ = {};
        if (::ss::AudioSource* sound = instructionSound.get()) sound->Stop();
        HoldPlayerControls(false);
        ::ss::SettingsStore& store = engine().store();
        store.SetInt(progress::kStorySeenLevel, StoryMark(store.GetInt(progress::kCurrentLevel)));
    }
    time().timeScale = 1.0f;
    if (GameManager* manager = GameManager::instance) manager->StartLevel();
    SetActive(initialDialogue, false);
    SetActive(playerControls, true);
    if (GameManager* manager = GameManager::instance) {
        SetActive(manager->bars, true);
        SetActive(manager->joyStick, true);
    }
}

void UIManager::HoldPlayerControls(bool held) {
    engine().input().SetWithheld(held);
    // The control canvas (moves, fire, powers, form buttons) and the
    // joystick are hidden while held; closing the story shows them again
    // with the rest of the level's interface.
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    if (!manager->canvas.empty()) SetActive(manager->canvas[0], !held);
    SetActive(manager->joyStick, !held);
}

::ss::Routine UIManager::WaitAnimationClip() {
    if (hasSkipped) co_return;
    co_await ::ss::NextFrame();
    if (GameManager* manager = GameManager::instance) {
        manager->activePlayer = manager->robotPlayer;
        manager->SP_Player();
        ShowStartCanvases(*manager);
    }
    // Stored even when there is no manager, but not when hasSkipped ended the routine above.
    engine().store().SetInt(progress::kSkip, 1);
}

}  // namespace ss::game
