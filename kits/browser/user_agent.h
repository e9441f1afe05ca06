#pragma once
// The platform a web page runs on, read from what the browser says of itself:
// the game in a phone's browser plays as it does on that phone (the menus'
// interstitials, the phone's own choices). iPads that present themselves as
// a Mac are told apart by their touch screen, as no Mac has one.
#include <string_view>

#include "kits/browser/device_platform.h"

namespace ss {

DevicePlatform PlatformOfUserAgent(std::string_view userAgent, int maxTouchPoints);

}  // namespace ss
