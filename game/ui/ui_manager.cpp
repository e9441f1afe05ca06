// UIManager: wake and start, control sets, pause and sound muting, scene
// changes and the enemy replacement routine.
#include "game/ui/ui_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/type_builder.h"
#include "engine/scene/async_load.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_ads.h"

namespace ss::game {

// Set by the Awake that ran last and null when no manager is alive, so code that reaches the
// interface through it has to allow for null.
UIManager* UIManager::instance = nullptr;

namespace {

// A reference that yields no object is skipped, which lets callers pass optional content without
// testing it first.
void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}

// Every sound source on the object and its descendants, active or not: a
// form that is switched off while paused must not come back muted for good.
void SetMuteInHierarchy(GameObject& g, bool mute) {
    std::vector<::ss::AudioSource*> sources;
    g.GetComponents(sources);
    for (::ss::AudioSource* s : sources) s->SetMute(mute);
    // Recurses through the transform tree, so a source nested several levels below a form is
    // reached as well.
    for (Transform* child : g.transform().children()) SetMuteInHierarchy(child->gameObject(), mute);
}

}  // namespace

void UIManager::Reflect(::ss::TypeBuilder<UIManager>& t) {
    t.Field("playerControls", &UIManager::playerControls)
        .Required()
        .Field("animObjects", &UIManager::animObjects)
        .Field("clipAudio", &UIManager::clipAudio)
        .Field("animationClips", &UIManager::animationClips)
        .Field("animClipsTime", &UIManager::animClipsTime)
        .Field("animClipsText", &UIManager::animClipsText)
        .Field("instructionBox", &UIManager::instructionBox)
        .Static("instance", &UIManager::instance)
        .Field("Controls", &UIManager::Controls)
        .Required()
        .Field("joyStick", &UIManager::joyStick)
        .Required()
        .Field("PauseDialouge", &UIManager::PauseDialouge)
        .Required()
        .Field("LoadingDialouge", &UIManager::LoadingDialouge)
        .Required()
        .Field("WinDialouge", &UIManager::WinDialouge)
        .Required()
        .Field("LoseDialouge", &UIManager::LoseDialouge)
        .Required()
        .Field("Next", &UIManager::Next)
        .Required()
        .Field("unlockImages", &UIManager::unlockImages)
        .Required()
        .Field("powerButtons", &UIManager::powerButtons)
        .Required()
        .Field("dummy", &UIManager::dummy)
        .Field("dummyImages", &UIManager::dummyImages)
        .Field("lockImage", &UIManager::lockImage)
        .State("currentPoints", &UIManager::currentPoints)
        .State("count", &UIManager::count)
        .Field("levelPoints", &UIManager::levelPoints)
        .Required()
        .Field("XP", &UIManager::XP)
        .Required()
        .Field("powerBar", &UIManager::powerBar)
        .Required()
        .Property("asyncOperation", &UIManager::loadingScene)
        .Property("loadProgress", &UIManager::loadProgress)
        .Field("inGameRewardTxt", &UIManager::inGameRewardTxt)
        .Required()
        .Field("unlockPowers", &UIManager::unlockPowers)
        .Field("winAud", &UIManager::winAud)
        .Field("loseAud", &UIManager::loseAud)
        .Field("stopAudios", &UIManager::stopAudios)
        .Field("animOnce", &UIManager::animOnce)
        .Field("animTwice", &UIManager::animTwice)
        .Field("skipButton", &UIManager::skipButton)
        .State("hasSkipped", &UIManager::hasSkipped)
        .State("admanager", &UIManager::admanager)
        .Field("gainedPTS", &UIManager::gainedPTS)
        .Required()
        .Field("totalPTS", &UIManager::totalPTS)
        .Required()
        .Field("players", &UIManager::players)
        .Field("instructionSound", &UIManager::instructionSound)
        .Required()
        .Field("okBtn", &UIManager::okBtn)
        .Required()
        .Field("initialDialogue", &UIManager::initialDialogue)
        .Required()
        .Field("initialStory", &UIManager::initialStory)
        .Field("ss", &UIManager::ss)
        .Field("storyReminder", &UIManager::storyReminder)
        .Property("storyOpen", &UIManager::storyOpen)
        .ContentCheck(&UIManager::CheckContent)
        .Op("Pause", &UIManager::Pause)
        .Op("Resume", &UIManager::Resume)
        .Op("Restart", &UIManager::Restart)
        .Op("Menu", &UIManager::Menu)
        .Op("NextLevel", &UIManager::NextLevel)
        .Op("DisableAllControls", &UIManager::DisableAllControls)
        .Op("EnableRobotControls", &UIManager::EnableRobotControls)
        .Op("EnableCrocControls", &UIManager::EnableCrocControls)
        .Op("DeActivateJoystick", &UIManager::DeActivateJoystick)
        .Op("ActivateJoystick", &UIManager::ActivateJoystick)
        .Op("StopAllAudios", &UIManager::StopAllAudios)
        .Op("ResumeAllAudios", &UIManager::ResumeAllAudios)
        .Op("Loading", &UIManager::Loading)
        .Op("SpawnEnemy", &UIManager::SpawnEnemy)
        .Op("AddToReward", static_cast<void (UIManager::*)(int, int)>(&UIManager::AddToReward))
        .Op("AddToReward", static_cast<void (UIManager::*)(int)>(&UIManager::AddToReward))
        .Op("DisableReawrdTxt", &UIManager::DisableReawrdTxt)
        .Op("ShowLevelPoints", &UIManager::ShowLevelPoints)
        .Op("WinDelay", &UIManager::WinDelay)
        .Op("LoseDelay", &UIManager::LoseDelay)
        .Op("GameOverUI", &UIManager::GameOverUI)
        .Op("UnlockLevel", &UIManager::UnlockLevel)
        .Op("CheckPowers", &UIManager::CheckPowers)
        .Op("UnlockPowers", &UIManager::UnlockPowers)
        .Op("UnlockPowerAnimations", &UIManager::UnlockPowerAnimations)
        .Op("DisableUnlockAnims", &UIManager::DisableUnlockAnims)
        .Op("Skip_Logic", &UIManager::Skip_Logic)
        .Op("ShowInstruction", &UIManager::ShowInstruction)
        .Op("Typer", &UIManager::Typer)
        .Op("DisableInitialStory", &UIManager::DisableInitialStory)
        .Op("WaitAnimationClip", &UIManager::WaitAnimationClip)
        .Op("ContinueStory", &UIManager::ContinueStory);
}

// Stops at the first mismatch and returns its description, so later ones stay unreported until
// that one is gone. An empty result means none was found.
std::string UIManager::CheckContent(const UIManager& m) {
    // Spare labels are accepted, missing ones are not: 3 texts with 2 labels is reported, 2 texts
    // with 3 labels passes.
    if (m.initialStory.size() < m.ss.size())
        return "ss has " + std::to_string(m.ss.size()) + " story texts but initialStory only " +
               std::to_string(m.initialStory.size()) + " labels";
    for (size_t i = 0; i < m.powerButtons.size(); ++i) {
        const ::ss::Button* b = m.powerButtons[i].get();
        // An empty slot in the array passes this check; only a button that is present must have a
        // child.
        if (b && b->transform().childCount() == 0)
            return "powerButtons element " + std::to_string(i) + " (" + b->gameObject().Path() +
                   ") has no child 0 for its unlock marker";
        if (b && !b->gameObject().GetComponent<::ss::Image>())
            return "powerButtons element " + std::to_string(i) + " (" + b->gameObject().Path() +
                   ") has no Image for its lock sprite";
    }
    // Sprites are counted against all button slots, empty ones included: 4 slots with 3 sprites is
    // reported, while extra sprites pass.
    if (m.lockImage.size() < m.powerButtons.size())
        return "lockImage has " + std::to_string(m.lockImage.size()) + " sprites for " +
               std::to_string(m.powerButtons.size()) + " power buttons";
    // ActivateJoystick and DeActivateJoystick switch this Image and would do nothing without it.
    if (const GameObject* j = m.joyStick.get(); j && !j->GetComponent<::ss::Image>())
        return "joyStick " + j->Path() + " has no Image";
    return {};
}

UIManager::~UIManager() {
    // The comparison matters when another manager has already woken and taken the pointer: the old
    // one going away must not clear it.
    if (instance == this) instance = nullptr;
}

void UIManager::Awake() {
    // A level left from its pause or result panel arrives at time scale 0.
    time().timeScale = 1.0f;
    // Overwrites without a test, so the newest manager to wake is the one other scripts find.
    instance = this;
    ResumeAllAudios();
}

void UIManager::Start() {
    // Kept alive from the opening scene: a scene loaded directly has none.
    admanager = FindAdManager(engine());
    // These steps run on every start of the scene, after Awake has set the instance and the time
    // scale.
    CheckPowers();
    UnlockPowerAnimations();
    // Fixes the full end of the strength bar at 4, whatever maximum the content gave it.
    if (::ss::Slider* bar = powerBar.get()) bar->SetMaxValue(4.0f);
    Skip_Logic();
    // Comes after Skip_Logic, so a stored flag of 1 has the last word here and leaves the button
    // on.
    if (engine().store().GetInt(progress::kSkip) == 1) SetActive(skipButton, true);
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Left with the story up (Restart or Menu from its pause): the input
    // belongs to whatever comes next.
    if (storyOpen_) engine().input().SetWithheld(false);
}

void UIManager::Pause() {
    StopAllAudios();
    SetActive(PauseDialouge, true);
    // Scaled frame time stops at 0, which holds countdowns such as the camera shake's until
    // Resume, or the Awake of a newly loaded level, sets the scale back to 1.
    time().timeScale = 0.0f;
    // Unlike the level end, the pause asks for an ad on every platform.
    if (engine().store().GetInt(progress::kRemoveAds) == 0) AskAdManager("ShowInterstitial");
}

void UIManager::Resume() {
    ResumeAllAudios();
    SetActive(PauseDialouge, false);
    // Back to the story, not to a running level under it.
    time().timeScale = storyOpen_ ? 0.0f : 1.0f;
}

void UIManager::Restart() {
    // Loads the same scene as NextLevel but leaves the stored level number alone, so the current
    // level is the one played again.
    StartCoroutine(Loading("GamePlay"));
}

void UIManager::Menu() {
    StartCoroutine(Loading("MainMenu"));
}

void UIManager::NextLevel() {
    ::ss::SettingsStore& store = engine().store();
    // Stored before the load begins, so the scene that comes up reads the new number: a current
    // level of 3 becomes 4.
    store.SetInt(progress::kCurrentLevel, store.GetInt(progress::kCurrentLevel) + 1);
    StartCoroutine(Loading("GamePlay"));
}

void UIManager::DisableAllControls() {
    for (const Ref<GameObject>& c : Controls) SetActive(c, false);
}

void UIManager::EnableRobotControls() {
    // The position in Controls decides the form: element 0 is the robot's set and element 1 the
    // croc's. Enabling one leaves the other as it was, so a form switch has to call
    // DisableAllControls first.
    if (!Controls.empty()) SetActive(Controls[0], true);
}

void UIManager::EnableCrocControls() {
    if (Controls.size() > 1) SetActive(Controls[1], true);
}

void UIManager::DeActivateJoystick() {
    // Only the Image is disabled. The joystick object stays active, so its other components are
    // not switched off by this.
    if (GameObject* j = joyStick.get())
        if (::ss::Image* image = j->GetComponent<::ss::Image>()) image->SetEnabled(false);
}

void UIManager::ActivateJoystick() {
    if (GameObject* j = joyStick.get())
        if (::ss::Image* image = j->GetComponent<::ss::Image>()) image->SetEnabled(true);
}

void UIManager::StopAllAudios() {
    for (const Ref<::ss::AudioSource>& s : stopAudios)
        if (s) s->SetMute(true);
    // After the player's death the forms' own sounds (the wreck's blast)
    // stay audible under the result panel.
    const GameManager* manager = GameManager::instance;
    // The listed sources are already muted by this point; the early return spares only the forms.
    // With no GameManager the game counts as not over and the forms are muted too.
    if (manager && manager->gameOver) return;
    for (const Ref<GameObject>& p : players)
        if (GameObject* g = p.get()) SetMuteInHierarchy(*g, true);
}

void UIManager::ResumeAllAudios() {
    // Unlike StopAllAudios this has no game-over exception, so it reaches both groups in every
    // case.
    for (const Ref<::ss::AudioSource>& s : stopAudios)
        if (s) s->SetMute(false);
    for (const Ref<GameObject>& p : players)
        if (GameObject* g = p.get()) SetMuteInHierarchy(*g, false);
}

::ss::Routine UIManager::Loading(std::string sceneName) {
    SetActive(LoadingDialouge, true);
    // The member lets loadingScene and loadProgress report on this load. A second Loading call
    // replaces it, while the first routine goes on with its own local handle. The scene name is
    // taken by value, so it is still valid for the error message after the wait.
    asyncOperation = engine().scenes().LoadSceneAsync(sceneName);
    // The local keeps the handle alive and the wait holds a plain pointer: an
    // owning capture in the awaiter was released twice when the wait was
    // over at once (a failed load), seen with GCC 12 under AddressSanitizer.
    std::shared_ptr<::ss::AsyncLoad> load = asyncOperation;
    const ::ss::AsyncLoad* handle = load.get();
    co_await ::ss::WaitUntil([handle] { return handle->isDone(); });
    // On success this scene is gone and the routine with it. A scene that
    // cannot be loaded leaves this one in place: take the panel down again
    // rather than leave the player behind a loading panel for good.
    if (load->failed()) {
        ::ss::log::Error("UIManager.Loading: " + sceneName +
                         " could not be loaded: " + load->error());
        SetActive(LoadingDialouge, false);
        // Dropping the failed handle makes loadProgress read 0 again instead of the failed load's
        // last figure.
        asyncOperation.reset();
    }
}

::ss::Routine UIManager::SpawnEnemy(int value) {
    co_await ::ss::WaitForSeconds(7.0f);
    // Read after the wait, not before, because the manager may have changed or gone in those seven
    // seconds.
    GameManager* manager = GameManager::instance;
    // Tested after the delay, so enemies added meanwhile count: with alwaysActiveEnemies at 3, a
    // num of 2 spawns a replacement and a num of 3 does not.
    if (manager && manager->num < manager->alwaysActiveEnemies) {
        // Reset ahead of the call so that SpawnEnemyOnce starts with the flag down.
        manager->spOnce = false;
        manager->SpawnEnemyOnce(value);
    }
}

bool UIManager::loadingScene() const {
    // False both when no load was started and when the last one has finished, so it cannot tell
    // the two apart.
    return asyncOperation && !asyncOperation->isDone();
}

float UIManager::loadProgress() const {
    return asyncOperation ? asyncOperation->progress() : 0.0f;
}

void UIManager::AskAdManager(const char* operation) {
    ::ss::Behaviour* ads = admanager.get();
    // Having no ad manager is a normal case, not an error, so the request is dropped without a log
    // line.
    if (!ads) return;
    // Called by its registered name with no arguments, so this class needs no knowledge of the ad
    // manager's type. A name that does not resolve shows up at run time as a logged error, and the
    // caller carries on.
    CallResult r = CallOperation(*ads, operation, {});
    if (!r.ok) ::ss::log::Error("UIManager: " + r.error);
}

}  // namespace ss::game
