#pragma once
// The offline back end that all four networks share: it answers requests
// after each network's latency with one of the game's own house ads (or a
// failure, by the fill rate and the mode), and puts banners and full-screen
// ads on the screen as interface objects of the kept scene, so they outlast
// scene loads as a real network's views do.
//
// Answers are delivered by `Deliver`, which the frame calls once per frame
// on the main thread after the scripts' Update: no handler ever runs inside
// a script's own call. Time is the unscaled clock, so a paused game (time
// scale 0) still gets its ads.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "kits/ads/ads_config.h"

namespace ss {
class Engine;
class GameObject;
}  // namespace ss

namespace ss::ads {

class AdSurface;

class HouseAdDesk {
  public:
    explicit HouseAdDesk(Engine& engine);

    void Configure(AdsConfig config);
    const AdsConfig& config() const { return config_; }
    void SetMode(AdsMode mode) { config_.mode = mode; }
    AdsMode mode() const { return config_.mode; }
    // A window shows the ads until the player closes them; headless runs
    // close full-screen ads themselves after `headlessCloseSeconds`.
    void SetOnScreen(bool onScreen) { onScreen_ = onScreen; }
    bool onScreen() const { return onScreen_; }

    using Filled = std::function<void(const HouseAd&)>;
    using Failed = std::function<void(const std::string& error)>;
    // The answer comes `latency` seconds later from Deliver: `filled` with
    // the ad to show, or `failed` with the reason ("No fill").
    // `after` adds to the latency (a network retrying later).
    void Request(Network network, Format format, Filled filled, Failed failed, float after = 0);
    // Runs `event` at the next delivery: how a network reports what happened
    // on screen (an impression, a click) without calling into the game from
    // inside the game's own call.
    void Post(std::function<void()> event);
    void Deliver();
    size_t pendingAnswers() const { return pending_.size(); }

    // A banner on top of the game until it is removed (its object destroyed).
    Ref<GameObject> ShowBanner(Network network, const HouseAd& ad, BannerSize size,
                               ScreenPosition position);
    void RemoveBanner(Ref<GameObject>& banner);

    // A full-screen ad over everything until it is closed. Only one at a
    // time: false, and nothing shown, while another is up. `closed` learns
    // whether it stayed up for `videoSeconds` (a video watched to its end).
    bool ShowFullScreen(Network network, Format format, const HouseAd& ad,
                        std::function<void(bool toTheEnd)> closed,
                        std::function<void()> clicked = {});
    AdSurface* fullScreenAd() const;

    // Every ad put on screen, oldest first: "AdMob interstitial: remove_ads".
    const std::vector<std::string>& history() const { return history_; }

    Engine& engine() const { return engine_; }

  private:
    struct Answer {
        double due;
        uint64_t order;
        bool fill;
        std::string error;
        HouseAd ad;
        Filled filled;
        Failed failed;
        std::function<void()> event;
    };
    void Queue(Answer a);
    const HouseAd* Pick(Format format);

    Engine& engine_;
    AdsConfig config_;
    bool onScreen_ = false;
    std::deque<Answer> pending_;
    std::vector<Answer> due_;
    std::array<Random, kNetworkCount> fills_;
    uint64_t order_ = 0;
    size_t nextBanner_ = 0, nextFullScreen_ = 0, nextSplash_ = 0;
    Ref<AdSurface> fullScreen_;
    std::vector<std::string> history_;
};

}  // namespace ss::ads
