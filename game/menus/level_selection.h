#pragma once
// Level select: two pages of level buttons (levels 1 to 10 and 11 to 20)
// with arrows between them, the buttons up to the stored "UnlockedLevels"
// made interactable, a level choice that stores "CurrentLevel" and loads
// "GamePlay" behind the loading panel, and Back to the main menu. A locked
// level is never started, whichever button asks for it (the swipe strip's
// tiles stay touchable over their lock marks).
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
}  // namespace ss

namespace ss::game {

class LevelSelection : public Behaviour {
  public:
    static void Reflect(TypeBuilder<LevelSelection>& t);
    static std::string CheckContent(const LevelSelection& s);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void SelectLevel(int levelNo);
    void BackToMenu();
    void RightArrow();
    void LeftArrow();
    void PlayClickSound();
    Routine Loading(std::string LevelName);

    std::shared_ptr<AsyncLoad> asyncLevelLoad;
    Ref<AudioSource> myAudio;
    Ref<GameObject> LoadingFiller;
    Ref<Transform> LoadingDailog;
    std::vector<Ref<GameObject>> levelBtns;
    Ref<GameObject> firstTenLevels;
    Ref<GameObject> lastTenLevels;
    int unlocklevels = 0;
    Ref<Behaviour> admanager;

  private:
    bool loading() const;
    float loadProgress() const;
};

}  // namespace ss::game
