#include "kits/ads/ads_config.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/json_text.h"

namespace ss::ads {

namespace {

using Json = nlohmann::ordered_json;

// Raised with the place and the problem; caught once at the top.
struct Bad {
    std::string place;
    std::string what;
};

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "publisher part" "separator" "second part", both parts non-empty and
// without blanks: the forms of the AdMob identifiers.
bool TwoParts(std::string_view s, char separator) {
    const size_t at = s.find(separator);
    if (at == std::string_view::npos || at == 0 || at + 1 >= s.size()) return false;
    if (s.find(separator, at + 1) != std::string_view::npos) return false;
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) ||
            std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool AudiencePlacement(std::string_view s) {
    return s.size() == 31 && s[15] == '_' && AllDigits(s.substr(0, 15)) && AllDigits(s.substr(16));
}

void OnlyKeys(const Json& object, const std::string& place,
              std::initializer_list<std::string_view> known) {
    if (!object.is_object()) throw Bad{place.empty() ? "/" : place, "an object is expected"};
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) throw Bad{place + "/" + key, "unknown key"};
    }
}

std::string Text(const Json& object, const std::string& place, const char* key,
                 std::string fallback = {}) {
    if (!object.contains(key)) return fallback;
    const Json& v = object[key];
    if (!v.is_string()) throw Bad{place + "/" + key, "text is expected"};
    return v.get<std::string>();
}

float Number(const Json& object, const std::string& place, const char* key, float fallback,
             float min, float max) {
    if (!object.contains(key)) return fallback;
    const Json& v = object[key];
    if (!v.is_number()) throw Bad{place + "/" + key, "a number is expected"};
    const double d = v.get<double>();
    if (!(d >= min && d <= max))
        throw Bad{place + "/" + key, "a number from " + std::to_string(min) + " to " +
                                         std::to_string(max) + " is expected"};
    return static_cast<float>(d);
}

bool Flag(const Json& object, const std::string& place, const char* key, bool fallback) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_boolean()) throw Bad{place + "/" + key, "true or false is expected"};
    return object[key].get<bool>();
}

glm::vec4 Colour(const Json& object, const std::string& place, const char* key,
                 glm::vec4 fallback) {
    if (!object.contains(key)) return fallback;
    const std::string s = Text(object, place, key);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (s.size() != 7 && s.size() != 9)
        throw Bad{place + "/" + key, "\"#RRGGBB\" or \"#RRGGBBAA\" is expected"};
    if (s[0] != '#') throw Bad{place + "/" + key, "\"#RRGGBB\" or \"#RRGGBBAA\" is expected"};
    glm::vec4 c(1.0f);
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0)
            throw Bad{place + "/" + key, "\"#RRGGBB\" or \"#RRGGBBAA\" is expected"};
        c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

void ReadAccounts(const Json& j, AccountValues& a) {
    const std::string p = "/accounts";
    OnlyKeys(
        j, p,
        {"admobAppId", "admobBannerUnit", "admobInterstitialUnit", "admobRewardedVideoUnit",
         "admobTestBannerUnit", "admobLargeBannerUnit", "videoGameId", "audienceBannerPlacement",
         "audienceRewardedVideoPlacement", "audienceInterstitialPlacement"});
    a.admobAppId = Text(j, p, "admobAppId");
    if (!TwoParts(a.admobAppId, '~'))
        throw Bad{p + "/admobAppId",
                  "an application identifier \"PUBLISHER~APPLICATION\" is expected"};
    struct Unit {
        const char* key;
        std::string* out;
        bool mayBeEmpty;
    };
    for (const Unit& u : {Unit{"admobBannerUnit", &a.admobBannerUnit, false},
                          Unit{"admobInterstitialUnit", &a.admobInterstitialUnit, false},
                          Unit{"admobRewardedVideoUnit", &a.admobRewardedVideoUnit, false},
                          Unit{"admobTestBannerUnit", &a.admobTestBannerUnit, false},
                          Unit{"admobLargeBannerUnit", &a.admobLargeBannerUnit, true}}) {
        *u.out = Text(j, p, u.key);
        if (u.mayBeEmpty && u.out->empty()) continue;
        if (!TwoParts(*u.out, '/'))
            throw Bad{p + "/" + u.key, "an ad unit \"PUBLISHER/UNIT\" is expected"};
    }
    a.videoGameId = Text(j, p, "videoGameId");
    if (a.videoGameId.size() != 7 || !AllDigits(a.videoGameId))
        throw Bad{p + "/videoGameId", "a game identifier of seven decimal digits is expected"};
    a.audienceBannerPlacement = Text(j, p, "audienceBannerPlacement");
    a.audienceRewardedVideoPlacement = Text(j, p, "audienceRewardedVideoPlacement");
    a.audienceInterstitialPlacement = Text(j, p, "audienceInterstitialPlacement");
    if (!AudiencePlacement(a.audienceInterstitialPlacement))
        throw Bad{p + "/audienceInterstitialPlacement",
                  "a placement of 15 digits, an underscore and 15 digits is expected"};
}

void ReadNetworks(const Json& j, AdsConfig& c) {
    const std::string p = "/networks";
    OnlyKeys(j, p, {"AdMob", "VideoAds", "StartApp", "AudienceNetwork"});
    for (int i = 0; i < kNetworkCount; ++i) {
        const std::string name(NetworkName(static_cast<Network>(i)));
        if (!j.contains(name)) continue;
        const std::string place = p + "/" + name;
        OnlyKeys(j[name], place, {"latency", "fillRate"});
        NetworkBehaviour& b = c.networks[i];
        b.latency = Number(j[name], place, "latency", b.latency, 0.0f, 600.0f);
        b.fillRate = Number(j[name], place, "fillRate", b.fillRate, 0.0f, 1.0f);
    }
}

void ReadHouseAds(const Json& j, AdsConfig& c) {
    if (!j.is_array()) throw Bad{"/houseAds", "a list of house ads is expected"};
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string place = "/houseAds/" + std::to_string(i);
        const Json& a = j[i];
        OnlyKeys(a, place,
                 {"name", "title", "text", "picture", "color", "banner", "fullScreen", "splash"});
        HouseAd ad;
        ad.name = Text(a, place, "name");
        if (ad.name.empty()) throw Bad{place + "/name", "a name is needed"};
        for (const HouseAd& other : c.houseAds)
            if (other.name == ad.name)
                throw Bad{place + "/name", "'" + ad.name + "' is used twice"};
        ad.title = Text(a, place, "title");
        if (ad.title.empty()) throw Bad{place + "/title", "a title is needed"};
        ad.text = Text(a, place, "text");
        ad.picture = Text(a, place, "picture");
        ad.color = Colour(a, place, "color", ad.color);
        ad.banner = Flag(a, place, "banner", true);
        ad.fullScreen = Flag(a, place, "fullScreen", true);
        ad.splash = Flag(a, place, "splash", false);
        c.houseAds.push_back(std::move(ad));
    }
    // Every kind of ad needs something to show.
    auto any = [&](bool HouseAd::*flag) {
        for (const HouseAd& a : c.houseAds)
            if (a.*flag) return true;
        return false;
    };
    if (!any(&HouseAd::banner)) throw Bad{"/houseAds", "no house ad may fill a banner"};
    if (!any(&HouseAd::fullScreen)) throw Bad{"/houseAds", "no house ad may fill a full-screen ad"};
}

}  // namespace

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "serve") return AdsMode::Serve;
    if (text == "fail") return AdsMode::Fail;
    if (text == "nofill") return AdsMode::NoFill;
    return std::nullopt;
}

std::string_view AdsModeName(AdsMode m) {
    switch (m) {
        case AdsMode::Serve:
            return "serve";
        case AdsMode::Fail:
            return "fail";
        case AdsMode::NoFill:
            return "nofill";
    }
    return "serve";
}

ParsedAdsConfig ParseAdsConfig(std::string_view text, std::string_view file) {
    ParsedAdsConfig r;
    Json j;
    // The safe parser: a number past a double or nesting past its limit is
    // an error at its line, not an exception nobody catches.
    json_text::Problem problem;
    if (!json_text::Parse(text, /*comments=*/true, j, problem)) {
        r.error = std::string(file) + ": " + json_text::LineColumn(text, problem.byte) + ": " +
                  problem.message;
        return r;
    }
    try {
        OnlyKeys(j, "",
                 {"mode", "headlessCloseSeconds", "splashCloseSeconds", "videoSeconds", "accounts",
                  "networks", "houseAds"});
        AdsConfig& c = r.config;
        if (j.contains("mode")) {
            const std::string m = Text(j, "", "mode");
            std::optional<AdsMode> mode = ParseAdsMode(m);
            if (!mode)
                throw Bad{"/mode",
                          "\"serve\", \"fail\" or \"nofill\" is expected, got '" + m + "'"};
            c.mode = *mode;
        }
        c.headlessCloseSeconds =
            Number(j, "", "headlessCloseSeconds", c.headlessCloseSeconds, 0.1f, 600.0f);
        c.splashCloseSeconds =
            Number(j, "", "splashCloseSeconds", c.splashCloseSeconds, 0.1f, 600.0f);
        c.videoSeconds = Number(j, "", "videoSeconds", c.videoSeconds, 0.0f, 600.0f);
        if (!j.contains("accounts")) throw Bad{"/accounts", "the account values are needed"};
        ReadAccounts(j["accounts"], c.accounts);
        if (j.contains("networks")) ReadNetworks(j["networks"], c);
        if (!j.contains("houseAds")) throw Bad{"/houseAds", "the house ads are needed"};
        ReadHouseAds(j["houseAds"], c);
    } catch (const Bad& b) {
        r.error = std::string(file) + ": " + b.place + ": " + b.what;
        r.config = AdsConfig{};
    }
    return r;
}

ParsedAdsConfig ReadAdsConfig(const std::filesystem::path& path) {
    // A configuration is a few kilobytes; a FIFO or a device in its place
    // must cost an error line, not a hang.
    constexpr size_t kMaxBytes = 1u << 20;
    std::string text, why;
    if (file_read::ReadAll(path, kMaxBytes, text, why) != file_read::Status::Ok) {
        ParsedAdsConfig r;
        r.error = path.string() + ": cannot be read: " + why;
        return r;
    }
    return ParseAdsConfig(text, path.string());
}

}  // namespace ss::ads
