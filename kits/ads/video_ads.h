#pragma once
// The video-ad network as the game calls it: initialisation with the game
// identifier, the is-ready test of the default placement or a named one,
// and a show that may report how it ended (failed, skipped or finished)
// through the options' result callback. Placements load themselves after
// initialisation and again after every show.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kits/ads/ad_formats.h"

namespace ss::ads {

class HouseAdDesk;

struct VideoShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdNetwork {
  public:
    // The placement of `IsReady()` and `Show()` without a name.
    static constexpr std::string_view kDefaultPlacement = "video";

    virtual ~VideoAdNetwork() = default;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    virtual void Show() = 0;
    virtual void Show(std::string_view placement, VideoShowOptions options) = 0;
};

std::unique_ptr<VideoAdNetwork> MakeOfflineVideoAds(std::weak_ptr<HouseAdDesk> desk);

}  // namespace ss::ads
