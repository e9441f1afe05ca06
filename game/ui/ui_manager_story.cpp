// UIManager: the opening story typed letter by letter, and the tutorial
// clips that the scene start skips.
#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

namespace {
void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}
// Shows at most the first two canvases; a shorter list is fine.
void ShowStartCanvases(GameManager& manager) {
    for (size_t i = 0; i < manager.canvas.size() && i < 2; ++i) SetActive(manager.canvas[i], true);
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
    StartCoroutine(Typer());
}

::ss::Routine UIManager::Typer() {
    // Line i of ss goes to label i of initialStory. A line without a label still plays its sounds
    // and takes its time. Twenty letters wait 20 x 0.05 = 1 s in all, then 1.5 s before the next
    // line.
    for (size_t i = 0; i < ss.size(); ++i) {
        // The labels are appended to: they start with what the content gives.
        ::ss::Text* label = i < initialStory.size() ? initialStory[i].get() : nullptr;
        for (char c : ss[i]) {
            if (label) label->text.push_back(c);
            if (::ss::AudioSource* sound = instructionSound.get()) sound->Play();
            // Counts scaled game time, so a time scale of 0 holds the story mid-letter.
            co_await ::ss::WaitForSeconds(0.05f);
            // Read again: a label destroyed during the wait reads empty.
            label = i < initialStory.size() ? initialStory[i].get() : nullptr;
        }
        co_await ::ss::WaitForSeconds(1.5f);
    }
    if (::ss::AudioSource* sound = instructionSound.get()) sound->Stop();
    co_await ::ss::WaitForSeconds(2.0f);
    // The button appears only once every line is typed, so the player cannot confirm through it
    // earlier.
    SetActive(okBtn, true);
}

void UIManager::DisableInitialStory() {
    // Time must run again before the level starts, since waits and delayed calls stand still at a
    // scale of 0.
    time().timeScale = 1.0f;
    if (GameManager* manager = GameManager::instance) manager->StartLevel();
    SetActive(initialDialogue, false);
    SetActive(playerControls, true);
    // Looked up again rather than kept from before StartLevel.
    if (GameManager* manager = GameManager::instance) {
        SetActive(manager->bars, true);
        SetActive(manager->joyStick, true);
    }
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
