#include "kits/browser/user_agent.h"

namespace ss {

DevicePlatform PlatformOfUserAgent(std::string_view userAgent, int maxTouchPoints) {
    auto has = [&](std::string_view word) {
        return userAgent.find(word) != std::string_view::npos;
    };
    // Before Android: some iOS browsers name other systems too, never the reverse.
    if (has("iPhone") || has("iPad") || has("iPod")) return DevicePlatform::IOS;
    if (has("Macintosh") && maxTouchPoints > 1) return DevicePlatform::IOS;
    if (has("Android")) return DevicePlatform::Android;
    return DevicePlatform::Desktop;
}

}  // namespace ss
