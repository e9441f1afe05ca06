// What a phone's browser says of itself decides whether the page plays as a
// phone: a desktop read as a phone would show it a phone's interstitials, a
// phone read as a desktop would never show them.
#include "kits/browser/user_agent.h"

#include <gtest/gtest.h>

namespace ss::test {
namespace {

TEST(PlatformOfUserAgent, NamesThePhoneTheBrowserRunsOn) {
    struct Case {
        const char* name;
        const char* userAgent;
        int maxTouchPoints;
        DevicePlatform expected;
    };
    const Case cases[] = {
        {"Chrome on an Android phone",
         "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Mobile Safari/537.36",
         5, DevicePlatform::Android},
        {"Firefox on an Android tablet",
         "Mozilla/5.0 (Android 13; Tablet; rv:121.0) Gecko/121.0 Firefox/121.0", 10,
         DevicePlatform::Android},
        {"Safari on an iPhone",
         "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) Version/17.2 Mobile/15E148 Safari/604.1",
         5, DevicePlatform::IOS},
        {"an iPad asking for the desktop site",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.2 Safari/605.1.15",
         5, DevicePlatform::IOS},
        {"Safari on a Mac",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.2 Safari/605.1.15",
         0, DevicePlatform::Desktop},
        {"Chrome on Linux with a touch screen",
         "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36",
         10, DevicePlatform::Desktop},
        {"headless Chrome", "Mozilla/5.0 (X11; Linux x86_64) HeadlessChrome/120.0.0.0", 0,
         DevicePlatform::Desktop},
        {"nothing said", "", 0, DevicePlatform::Desktop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformOfUserAgent(c.userAgent, c.maxTouchPoints), c.expected) << c.name;
}

}  // namespace
}  // namespace ss::test
