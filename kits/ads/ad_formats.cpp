#include "kits/ads/ad_formats.h"

namespace ss::ads {

std::string_view NetworkName(Network n) {
    switch (n) {
        case Network::AdMob:
            return "AdMob";
        case Network::VideoAds:
            return "VideoAds";
        case Network::StartApp:
            return "StartApp";
        case Network::AudienceNetwork:
            return "AudienceNetwork";
    }
    return "AdMob";
}

std::string_view FormatName(Format f) {
    switch (f) {
        case Format::Banner:
            return "banner";
        case Format::Interstitial:
            return "interstitial";
        case Format::RewardedVideo:
            return "video";
        case Format::Splash:
            return "splash";
    }
    return "banner";
}

glm::vec2 BannerPixels(BannerSize size) {
    switch (size) {
        case BannerSize::Standard:
            return {320.0f, 50.0f};
        case BannerSize::MediumRectangle:
            return {300.0f, 250.0f};
        case BannerSize::Height50:
            return {0.0f, 50.0f};
    }
    return {320.0f, 50.0f};
}

std::string_view PositionName(ScreenPosition p) {
    switch (p) {
        case ScreenPosition::TopCentre:
            return "top centre";
        case ScreenPosition::TopLeft:
            return "top left";
        case ScreenPosition::BottomLeft:
            return "bottom left";
        case ScreenPosition::BottomRight:
            return "bottom right";
        case ScreenPosition::Top:
            return "top";
    }
    return "top centre";
}

}  // namespace ss::ads
