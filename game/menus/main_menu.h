#pragma once
// The main menu: Play (with its loading panel and a background load of
// "LevelSelection"), Reset of every stored key, and the Remove Ads, More Games
// and Rate Us buttons. Entering it sets the time scale back to 1: a level
// left from its pause or result panel arrives at 0.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class AsyncLoad;
class AudioSource;
class Image;
}  // namespace ss

namespace ss::game {

class MainMenu : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MainMenu>& t);

    // The maker's list of games and this game's own page in the Android store.
    static constexpr const char* kDeveloperPage =
        "https://play.google.com/store/apps/developer?id=Steelstride+Works";
    static constexpr const char* kGamePage =
        "https://play.google.com/store/apps/details?id=com.steelstride.game";

    void Start() override;
    void Update() override;

    void PlayButton();
    void PlayButtonSound();
    void Reset();
    void RemoveAdsButton();
    void MoreGamesButton();
    void RateUsButton();
    Routine Loading(std::string LevelName);

    Ref<Transform> LoadingDailog;
    Ref<Image> loadingSlider;
    std::string startBtnSound;
    std::shared_ptr<AsyncLoad> asyncLevelLoad;
    Ref<AudioSource> myAudio;
    Ref<Behaviour> admanager;

  private:
    // Reads for the runner: whether a background load is under way and how far.
    bool loading() const;
    float loadProgress() const;
};

}  // namespace ss::game
