#pragma once
// What the game runs on, for the few choices that differ on phones (the menus
// ask for interstitials only there). Fixed by the build; tests override the
// value held by Browser (kits/browser/browser.h), never this.
namespace ss {

enum class DevicePlatform { Desktop = 0, Android = 1, IOS = 2 };

// An iOS build defines SS_PLATFORM_IOS; Android compilers define __ANDROID__.
constexpr DevicePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return DevicePlatform::Android;
#elif defined(SS_PLATFORM_IOS)
    return DevicePlatform::IOS;
#else
    return DevicePlatform::Desktop;
#endif
}

// The game treats iOS like Android.
constexpr bool IsPhone(DevicePlatform p) {
    return p == DevicePlatform::Android || p == DevicePlatform::IOS;
}

}  // namespace ss
