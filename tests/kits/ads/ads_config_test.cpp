// The ads configuration file: the shipped one is good, and every broken
// value is refused with the file, the place and what was expected.
#include <gtest/gtest.h>

#include <filesystem>

#include "kits/ads/ads_config.h"

namespace ss::test {
namespace {

using ads::ParseAdsConfig;

const char* kGood = R"({
  "accounts": {
    "admobAppId": "ca-app-pub-1~2", "admobBannerUnit": "ca-app-pub-1/3",
    "admobInterstitialUnit": "ca-app-pub-1/4", "admobRewardedVideoUnit": "ca-app-pub-1/5",
    "admobTestBannerUnit": "ca-app-pub-0/0", "admobLargeBannerUnit": "",
    "videoGameId": "1234567", "audienceBannerPlacement": "",
    "audienceRewardedVideoPlacement": "",
    "audienceInterstitialPlacement": "123456789012345_123456789012345"
  },
  "houseAds": [{"name": "a", "title": "A"}]
})";

TEST(AdsConfig, TheShippedFileIsGoodAndDefaultsAreOneSecondAndEveryRequestFilled) {
    ads::ParsedAdsConfig shipped = ads::ReadAdsConfig(
        std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content" / "ads" / "ads.json");
    EXPECT_EQ(shipped.error, "");
    EXPECT_GE(shipped.config.houseAds.size(), 3u);
    ads::ParsedAdsConfig minimal = ParseAdsConfig(kGood, "ads.json");
    ASSERT_EQ(minimal.error, "");
    for (const ads::NetworkBehaviour& b : minimal.config.networks) {
        EXPECT_EQ(b.latency, 1.0f);
        EXPECT_EQ(b.fillRate, 1.0f);
    }
    EXPECT_EQ(minimal.config.mode, ads::AdsMode::Serve);
    EXPECT_EQ(minimal.config.headlessCloseSeconds, 5.0f);
    EXPECT_EQ(minimal.config.accounts.videoGameId, "1234567");
}

TEST(AdsConfig, BrokenValuesNameTheFileThePlaceAndTheRule) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"\"ca-app-pub-1~2\"", "\"ca-app-pub-1\"",
         "ads.json: /accounts/admobAppId: an application identifier"},
        {"\"ca-app-pub-1/4\"", "\"ca-app-pub-1~4\"",
         "ads.json: /accounts/admobInterstitialUnit: an ad unit"},
        {"\"1234567\"", "\"123456\"",
         "ads.json: /accounts/videoGameId: a game identifier of seven decimal digits"},
        {"\"123456789012345_123456789012345\"", "\"12345_6\"",
         "/accounts/audienceInterstitialPlacement: a placement of 15 digits"},
        {"\"houseAds\"", "\"houseAdz\"", "ads.json: /houseAdz: unknown key"},
        {"\"title\": \"A\"", "\"title\": \"\"", "/houseAds/0/title: a title is needed"},
        {"\"title\": \"A\"", "\"title\": \"A\", \"banner\": false",
         "/houseAds: no house ad may fill a banner"},
        {"\"accounts\": {", "\"mode\": \"sometimes\", \"accounts\": {",
         "/mode: \"serve\", \"fail\" or \"nofill\" is expected"},
        {"\"accounts\": {", "\"networks\": {\"AdMob\": {\"fillRate\": 2}}, \"accounts\": {",
         "/networks/AdMob/fillRate: a number from 0"},
        {"\"accounts\": {", "\"splashCloseSeconds\": 0, \"accounts\": {",
         "/splashCloseSeconds: a number from 0.1"},
        {"\"accounts\": {", "\"networks\": {\"AdMop\": {}}, \"accounts\": {",
         "/networks/AdMop: unknown key"},
        {"\"title\": \"A\"", "\"title\": \"A\", \"color\": \"red\"",
         "/houseAds/0/color: \"#RRGGBB\""},
        {"\"houseAds\": [", "\"houseAds\": [{\"name\": \"a\", \"title\": \"B\"},",
         "/houseAds/1/name: 'a' is used twice"},
        {"]\n}", "]\n", "ads.json: line 11, column 1: syntax error"},
        {"\"accounts\": {", "\"videoSeconds\": 1e400, \"accounts\": {",
         "ads.json: line 2, column 19: the number 1e400 is beyond the range of a double"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        ads::ParsedAdsConfig r = ParseAdsConfig(text, "ads.json");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.to << "\n  got: " << r.error;
        EXPECT_TRUE(r.config.houseAds.empty()) << "nothing half-read is kept";
    }
}

}  // namespace
}  // namespace ss::test
