#pragma once
// What the game runs on, for the few choices that differ on phones (the menus
// ask for interstitials only there). Fixed by the build; tests override the
// value held by Browser (kits/browser/browser.h), never this.
namespace ss {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhonePlayer = 2 };

// An iOS build defines SS_PLATFORM_IOS; Android compilers define __ANDROID__.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(SS_PLATFORM_IOS)
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::Desktop;
#endif
}

// The game treats iOS like Android.
constexpr bool IsPhone(RuntimePlatform p) {
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

}  // namespace ss
