#pragma once
// The in-level interface of the gameplay scene: the pause, loading, win and
// lose panels, the form control sets and the joystick's image, the points,
// experience and strength bars, rewards and the level result, unlocks of
// levels and powers, and the opening story.
//
// Every other script reaches it through `UIManager::instance`. The member
// named `ss` (the story texts) hides the namespace inside the class, so the
// class's files qualify the namespace as `::ss`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class AsyncLoad;
class AudioSource;
class Button;
class Image;
class Slider;
class Text;
}  // namespace ss

namespace ss::game {

class UIManager : public ::ss::Behaviour {
  public:
    UIManager() = default;
    UIManager(const UIManager&) = default;
    ~UIManager() override;
    static void Reflect(::ss::TypeBuilder<UIManager>& t);
    // Child layouts and array lengths the operations index, checked at load.
    static std::string CheckContent(const UIManager& m);

    // Engine moments.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buttons.
    void Pause();
    void Resume();
    void Restart();
    void Menu();
    void NextLevel();

    // Control sets around a form switch.
    void DisableAllControls();
    void EnableRobotControls();
    void EnableCrocControls();
    void DeActivateJoystick();
    void ActivateJoystick();

    void StopAllAudios();
    void ResumeAllAudios();
    ::ss::Routine Loading(std::string sceneName);
    ::ss::Routine SpawnEnemy(int value);

    // Rewards, result and unlocks (ui_manager_rewards.cpp).
    void AddToReward(int enemyPoints, int spawnvalue);
    void AddToReward(int enemyPoints);
    void DisableReawrdTxt();
    void ShowLevelPoints();
    void WinDelay();
    void LoseDelay();
    void GameOverUI(bool result);
    void UnlockLevel();
    void CheckPowers();
    void UnlockPowers();
    void UnlockPowerAnimations();
    void DisableUnlockAnims();

    // Opening story and tutorial clips (ui_manager_story.cpp).
    void Skip_Logic();
    void ShowInstruction();
    ::ss::Routine Typer();
    void DisableInitialStory();
    ::ss::Routine WaitAnimationClip();
    // A tap, click, Space or Return on the story: the first shows it all at
    // once with its confirm button, the next closes it as the button does.
    void ContinueStory();
    // The story panel is up: the world is held still and the player has no
    // controls until it closes.
    bool storyOpen() const { return storyOpen_; }

    static UIManager* instance;

    // Scene content and state, in declaration order.
    Ref<GameObject> playerControls;
    Ref<GameObject> animObjects;
    Ref<::ss::AudioSource> clipAudio;
    std::vector<Ref<GameObject>> animationClips;
    std::vector<float> animClipsTime;
    std::vector<std::string> animClipsText;
    Ref<GameObject> instructionBox;
    std::vector<Ref<GameObject>> Controls;
    Ref<GameObject> joyStick;
    Ref<GameObject> PauseDialouge;
    Ref<GameObject> LoadingDialouge;
    Ref<GameObject> WinDialouge;
    Ref<GameObject> LoseDialouge;
    Ref<GameObject> Next;
    std::vector<Ref<GameObject>> unlockImages;
    std::vector<Ref<::ss::Button>> powerButtons;
    std::vector<Ref<::ss::Image>> dummy;
    std::vector<std::string> dummyImages;
    std::vector<std::string> lockImage;
    int currentPoints = 0;
    int count = 0;
    Ref<::ss::Slider> levelPoints;
    Ref<::ss::Slider> XP;
    Ref<::ss::Slider> powerBar;
    std::shared_ptr<::ss::AsyncLoad> asyncOperation;
    Ref<GameObject> inGameRewardTxt;
    Ref<::ss::Text> unlockPowers;
    std::string winAud;
    std::string loseAud;
    std::vector<Ref<::ss::AudioSource>> stopAudios;
    bool animOnce = true;
    bool animTwice = true;
    Ref<GameObject> skipButton;
    bool hasSkipped = false;
    // The ad manager lives in another area of the game and is reached by its
    // registered operations; loading "GamePlay" directly finds none.
    Ref<::ss::Behaviour> admanager;
    Ref<::ss::Text> gainedPTS;
    Ref<::ss::Text> totalPTS;
    std::vector<Ref<GameObject>> players;
    Ref<::ss::AudioSource> instructionSound;
    Ref<GameObject> okBtn;
    Ref<GameObject> initialDialogue;
    std::vector<Ref<::ss::Text>> initialStory;
    std::vector<std::string> ss;
    // The one line shown instead of the story when the same level is
    // played again (a retry).
    std::string storyReminder;

  private:
    // Reads for the runner: whether a background load is under way and how far.
    bool loadingScene() const;
    float loadProgress() const;
    void AskAdManager(const char* operation);
    void Reward(int enemyPoints);
    void HoldPlayerControls(bool held);
    void ShowWholeStory();
    ::ss::Routine FrameTheRobotBehindTheStory();

    bool storyOpen_ = false;
    // Every text is in its label and the confirm button shows.
    bool storyTyped_ = false;
    ::ss::RoutineId typer_;
    // Where the typing has got to: text and letters of it typed.
    size_t typedText_ = 0;
    size_t typedLetters_ = 0;
};

}  // namespace ss::game
