#pragma once
// An ad on the screen: the root object of a banner or a full-screen ad,
// built by the offline networks as ordinary interface objects of the kept
// scene (their own overlay canvas above the game's), so the renderer draws
// them and touches, Escape and the controller reach them like any control.
//
// A full-screen ad pauses nothing: the game goes on under it (it is shown
// only where the game has stopped itself, at pause or a level's end, or in
// the menus). It closes with its close button, Escape or the controller's B
// (the button carries those key bindings), or, in a run without a screen,
// by itself after the configured time.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "kits/ads/ad_formats.h"

namespace ss {
template <class T>
class TypeBuilder;
class GameObject;
class Text;
}  // namespace ss

namespace ss::ads {

struct HouseAd;
class HouseAdDesk;

class AdSurface : public Behaviour {
  public:
    static void Reflect(TypeBuilder<AdSurface>& t);

    void Update() override;
    // The close button, Escape, the controller's B.
    void Close();
    bool closed() const { return closed_; }
    // A touch on the ad itself (not its close button).
    void Click();
    float secondsShown() const;

    std::string network;
    std::string format;
    std::string ad;  // the house ad's name
    bool fullScreen = false;
    float closeAfter = 0;    // unscaled seconds; 0: only the player closes it
    float videoSeconds = 0;  // a video: closed before this, it was skipped
    double shownAt = 0;
    Ref<Text> countdown;  // a video's "Video ends in N s"
    std::function<void(bool toTheEnd)> onClosed;
    std::function<void()> onClick;

  private:
    void ShowCountdown();
    int lastSecond_ = -1;
    bool closed_ = false;
};

// The interface objects of each kind of ad, built in the kept scene.
GameObject& BuildBanner(HouseAdDesk& desk, Network network, const HouseAd& ad, BannerSize size,
                        ScreenPosition position);
AdSurface& BuildFullScreen(HouseAdDesk& desk, Network network, Format format, const HouseAd& ad);

}  // namespace ss::ads
