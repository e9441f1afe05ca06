#pragma once
// The ads configuration file (content/ads/ads.json): the publisher's account
// values, how each offline network behaves (latency, fill rate), and the
// game's own house ads that the offline networks serve. docs/ads.md shows
// the file's shape.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "kits/ads/ad_formats.h"

namespace ss::ads {

// What every request does: served as configured, failing at once with an
// error, or never filled. The last two make the fall-backs visible.
enum class AdsMode { Serve, Fail, NoFill };
std::optional<AdsMode> ParseAdsMode(std::string_view text);
std::string_view AdsModeName(AdsMode m);

struct AccountValues {
    std::string admobAppId;       // publisher part, tilde, application part
    std::string admobBannerUnit;  // publisher part, slash, unit part
    std::string admobInterstitialUnit;
    std::string admobRewardedVideoUnit;
    std::string admobTestBannerUnit;
    std::string admobLargeBannerUnit;            // empty in the shipped file
    std::string videoGameId;                     // seven decimal digits
    std::string audienceBannerPlacement;         // empty in the shipped file
    std::string audienceRewardedVideoPlacement;  // empty in the shipped file
    std::string audienceInterstitialPlacement;   // 15 digits, underscore, 15 digits
};

struct NetworkBehaviour {
    float latency = 1.0f;   // seconds from a request to its answer
    float fillRate = 1.0f;  // share of requests that get an ad (0..1)
};

struct HouseAd {
    std::string name;
    std::string title;
    std::string text;
    std::string picture;  // a sprite of content/ui/
    glm::vec4 color{0.1f, 0.2f, 0.35f, 1.0f};
    bool banner = true;      // may fill banners
    bool fullScreen = true;  // may fill interstitials, videos and splashes
    bool splash = false;     // the launch splash's own ad
};

struct AdsConfig {
    AdsMode mode = AdsMode::Serve;
    // Headless runs close a full-screen ad themselves after this long.
    float headlessCloseSeconds = 5.0f;
    // The launch splash closes itself after this long, screen or not: no
    // step of the game ever takes it down, and a player who has not found
    // its X must not be kept from the menus behind it.
    float splashCloseSeconds = 5.0f;
    // A rewarded video closed before this has been skipped.
    float videoSeconds = 4.0f;
    AccountValues accounts;
    std::array<NetworkBehaviour, kNetworkCount> networks{};
    std::vector<HouseAd> houseAds;

    const NetworkBehaviour& behaviour(Network n) const { return networks[static_cast<int>(n)]; }
};

struct ParsedAdsConfig {
    AdsConfig config;
    std::string error;  // "FILE: where: what"; empty when the file is good
};

// `file` names the file in messages.
ParsedAdsConfig ParseAdsConfig(std::string_view text, std::string_view file);
ParsedAdsConfig ReadAdsConfig(const std::filesystem::path& path);

}  // namespace ss::ads
