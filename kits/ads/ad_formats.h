#pragma once
// What the four ad networks have in common: banner sizes and places on the
// screen, the empty default request, and how a video show ended.
#include <glm/glm.hpp>
#include <string_view>

namespace ss::ads {

enum class Network { AdMob, VideoAds, StartApp, AudienceNetwork };
constexpr int kNetworkCount = 4;
std::string_view NetworkName(Network n);

// How a request is served. Banners sit on top of the game; full-screen ads
// cover it until they are closed.
enum class Format { Banner, Interstitial, RewardedVideo, Splash };
std::string_view FormatName(Format f);

enum class BannerSize {
    Standard,         // 320 x 50
    MediumRectangle,  // 300 x 250
    Height50,         // Audience Network's banner: the screen's width, 50 high
};
// In canvas units of a 1280 x 720 reference canvas; a width of 0 stretches
// over the screen.
glm::vec2 BannerPixels(BannerSize size);

enum class ScreenPosition { TopCentre, TopLeft, BottomLeft, BottomRight, Top };
std::string_view PositionName(ScreenPosition p);

// A default request: no targeting, no test devices, no keywords.
struct AdRequest {};

enum class ShowResult { Failed, Skipped, Finished };

}  // namespace ss::ads
