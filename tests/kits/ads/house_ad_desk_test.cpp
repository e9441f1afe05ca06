// The offline back end: answers after the latency on the unscaled clock,
// fill rates drawn from a seeded source, one full-screen ad at a time, and
// banners that leave the screen with their view.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/admob.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

using ads::Format;
using ads::Network;

ads::AdsConfig TwoAds() {
    ads::AdsConfig c;
    c.houseAds.push_back({"one", "One", "first", "", glm::vec4(1), true, true, false});
    c.houseAds.push_back({"two", "Two", "second", "", glm::vec4(1), true, true, false});
    return c;
}

void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
}

TEST(HouseAdDesk, AnswersComeAfterTheLatencyEvenWhileTheGameIsPaused) {
    RegisterKitTypes();
    Engine e;
    ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
    ads::AdsConfig c = TwoAds();
    c.networks[int(Network::StartApp)].latency = 0.5f;
    desk.Configure(c);
    e.time().timeScale = 0.0f;
    std::vector<std::string> answers;
    auto note = [&](const char* who) {
        return [&answers, who](const ads::HouseAd& ad) {
            answers.push_back(std::string(who) + " " + ad.name);
        };
    };
    desk.Request(Network::AdMob, Format::Interstitial, note("admob"), nullptr);
    desk.Request(Network::StartApp, Format::Interstitial, note("startapp"), nullptr);
    desk.Request(Network::AdMob, Format::Interstitial, note("admob"), nullptr);
    Frames(e, 29);
    EXPECT_TRUE(answers.empty());
    Frames(e, 1);
    ASSERT_EQ(answers.size(), 1u);
    // The faster network answers first; house ads take turns in request order.
    EXPECT_EQ(answers[0], "startapp two");
    Frames(e, 30);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1], "admob one");
    EXPECT_EQ(answers[2], "admob one");
}

// Once play has run and then been paused, the game clock lags the real one;
// an answer still comes the latency after its request by the real clock,
// whatever the time scale does meanwhile.
TEST(HouseAdDesk, AfterPlayHasRunTheLatencyStillCountsOnTheUnscaledClock) {
    RegisterKitTypes();
    for (float scale : {0.0f, 0.25f, 1.0f, 3.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        Engine e;
        ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
        ads::AdsConfig c = TwoAds();
        c.networks[int(Network::AdMob)].latency = 0.5f;
        desk.Configure(c);
        Frames(e, 120);  // two seconds of play
        e.time().timeScale = 0.0f;
        Frames(e, 180);  // three seconds paused
        ASSERT_GT(e.time().unscaledTime - e.time().time, 2.9);
        e.time().timeScale = scale;
        int answers = 0;
        desk.Request(
            Network::AdMob, Format::Interstitial, [&](const ads::HouseAd&) { ++answers; }, nullptr);
        Frames(e, 29);
        EXPECT_EQ(answers, 0) << "not before the latency";
        Frames(e, 1);
        EXPECT_EQ(answers, 1) << "at the latency";
    }
}

TEST(HouseAdDesk, FillRatesAreDrawnFromASeededSourceOfTheNetworksOwn) {
    RegisterKitTypes();
    auto run = [](float rate) {
        Engine e;
        ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
        ads::AdsConfig c = TwoAds();
        c.networks[int(Network::AdMob)].fillRate = rate;
        desk.Configure(c);
        std::string pattern;
        for (int i = 0; i < 40; ++i)
            desk.Request(
                Network::AdMob, Format::Banner, [&](const ads::HouseAd&) { pattern += 'F'; },
                [&](const std::string& error) {
                    EXPECT_EQ(error, "No fill");
                    pattern += '.';
                });
        Frames(e, 61);
        return pattern;
    };
    const std::string half = run(0.5f);
    EXPECT_EQ(half, run(0.5f)) << "a run repeats";
    const auto fills = std::count(half.begin(), half.end(), 'F');
    EXPECT_GT(fills, 10);
    EXPECT_LT(fills, 30);
    EXPECT_EQ(run(0.0f), std::string(40, '.'));
    EXPECT_EQ(run(1.0f), std::string(40, 'F'));
}

TEST(HouseAdDesk, OneFullScreenAdAtATimeClosedByItsButtonOrByItselfWithoutAScreen) {
    RegisterKitTypes();
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "window" : "headless");
        Engine e;
        ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
        desk.Configure(TwoAds());
        desk.SetOnScreen(onScreen);
        int closed = 0;
        const ads::HouseAd ad = desk.config().houseAds[0];
        ASSERT_TRUE(
            desk.ShowFullScreen(Network::AdMob, Format::Interstitial, ad, [&](bool) { ++closed; }));
        EXPECT_FALSE(desk.ShowFullScreen(Network::StartApp, Format::Interstitial, ad, nullptr));
        GameObject* close = e.persistentScene().Find("/FullScreenAd/Card/Close");
        ASSERT_NE(close, nullptr);
        e.time().timeScale = 0.0f;  // pauses nothing of the ad
        Frames(e, 5 * 60 + 2);
        EXPECT_EQ(closed, onScreen ? 0 : 1);
        if (onScreen) {
            // The close button, as a tap reaches it.
            ASSERT_TRUE(CallOperation(*close->GetComponent<Button>(), "OnPointerDown", {}).ok);
            ASSERT_TRUE(CallOperation(*close->GetComponent<Button>(), "OnPointerUp", {}).ok);
            ASSERT_TRUE(CallOperation(*close->GetComponent<Button>(), "OnPointerClick", {}).ok);
            EXPECT_EQ(closed, 1);
        }
        Frames(e, 1);
        EXPECT_EQ(e.persistentScene().Find("/FullScreenAd"), nullptr);
        EXPECT_TRUE(desk.ShowFullScreen(Network::StartApp, Format::Interstitial, ad, nullptr));
    }
}

// The launch splash leaves by itself after its time, on a screen too, and
// its X takes it down sooner; an interstitial on a screen waits for the X.
TEST(HouseAdDesk, TheSplashClosesItselfAfterItsTimeOrSoonerByItsX) {
    RegisterKitTypes();
    struct Case {
        const char* name;
        Format format;
        int closeAtFrame;   // -1: the X is never pressed
        int closedByFrame;  // -1: still up after 30 s
    };
    const Case cases[] = {
        {"splash left alone", Format::Splash, -1, 5 * 60},
        {"splash closed by its X", Format::Splash, 60, 60},
        {"interstitial left alone", Format::Interstitial, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
        ads::AdsConfig config = TwoAds();
        config.houseAds[1].splash = true;
        desk.Configure(config);
        EXPECT_FLOAT_EQ(desk.config().splashCloseSeconds, 5.0f);
        desk.SetOnScreen(true);
        int closedAt = -1;
        int frame = 0;
        ASSERT_TRUE(desk.ShowFullScreen(Network::StartApp, c.format, config.houseAds[1],
                                        [&](bool) { closedAt = frame; }));
        e.time().timeScale = 0.0f;  // the splash's clock is the unscaled one
        for (frame = 1; frame <= 30 * 60 && closedAt < 0; ++frame) {
            if (frame == c.closeAtFrame) {
                GameObject* close = e.persistentScene().Find("/FullScreenAd/Card/Close");
                ASSERT_NE(close, nullptr);
                Button& x = *close->GetComponent<Button>();
                ASSERT_TRUE(CallOperation(x, "OnPointerDown", {}).ok);
                ASSERT_TRUE(CallOperation(x, "OnPointerUp", {}).ok);
                ASSERT_TRUE(CallOperation(x, "OnPointerClick", {}).ok);
                continue;
            }
            e.Frame(1.0 / 60.0);
        }
        if (c.closedByFrame < 0) {
            EXPECT_EQ(closedAt, -1);
            EXPECT_NE(e.persistentScene().Find("/FullScreenAd"), nullptr);
        } else {
            EXPECT_GE(closedAt, c.closedByFrame - 1);
            EXPECT_LE(closedAt, c.closedByFrame + 1);
            Frames(e, 1);
            EXPECT_EQ(e.persistentScene().Find("/FullScreenAd"), nullptr);
        }
    }
}

TEST(HouseAdDesk, ABannerLeavesTheScreenWhenItsViewIsDestroyedOrDropped) {
    RegisterKitTypes();
    Engine e;
    ads::AdNetworks& n = ads::AdNetworks::Of(e);
    n.desk().Configure(TwoAds());
    n.admob().Initialize("ca-app-pub-1~2");
    auto banner = n.admob().NewBanner("ca-app-pub-1/3", ads::BannerSize::MediumRectangle,
                                      ads::ScreenPosition::BottomRight);
    banner->LoadAd({});
    Frames(e, 61);
    ASSERT_TRUE(banner->onScreen());
    GameObject* box = e.persistentScene().Find("/AdMobBannerBottomRight/Banner");
    ASSERT_NE(box, nullptr);
    const Rect r = box->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.x + r.width, 1280.0f);
    EXPECT_FLOAT_EQ(r.y + r.height, 720.0f);
    EXPECT_FLOAT_EQ(r.width, 300.0f);
    EXPECT_FLOAT_EQ(r.height, 250.0f);
    banner->Destroy();
    Frames(e, 1);
    EXPECT_EQ(e.persistentScene().Find("/AdMobBannerBottomRight"), nullptr);
    banner->LoadAd({});
    Frames(e, 61);
    EXPECT_FALSE(banner->onScreen()) << "a destroyed view stays destroyed";

    auto other = n.admob().NewBanner("ca-app-pub-1/3", ads::BannerSize::Standard,
                                     ads::ScreenPosition::BottomLeft);
    other->LoadAd({});
    Frames(e, 61);
    ASSERT_NE(e.persistentScene().Find("/AdMobBannerBottomLeft"), nullptr);
    other.reset();
    Frames(e, 1);
    EXPECT_EQ(e.persistentScene().Find("/AdMobBannerBottomLeft"), nullptr);
}

}  // namespace
}  // namespace ss::test
