// The ads configuration from bytes: read, or refused with one error naming
// the file; what is read keeps every figure within the ranges the ad manager
// counts on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kits/ads/ads_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ss::ads::ParsedAdsConfig r = ss::ads::ParseAdsConfig(text, "ads.json");
    if (!r.error.empty()) {
        if (!r.error.starts_with("ads.json: ")) __builtin_trap();
        return 0;
    }
    const ss::ads::AdsConfig& c = r.config;
    if (!(c.headlessCloseSeconds > 0) || !(c.videoSeconds >= 0)) __builtin_trap();
    for (const ss::ads::NetworkBehaviour& b : c.networks)
        if (!(b.latency >= 0 && std::isfinite(b.latency)) || !(b.fillRate >= 0 && b.fillRate <= 1))
            __builtin_trap();
    return 0;
}
