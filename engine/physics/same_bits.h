#pragma once
// Bit-for-bit equality of two plain values (poses, velocities), padding
// included: the step's shortcuts compare what Bullet would be handed again
// with what it was handed last time, and a spurious difference only costs
// the work the shortcut would have saved. Word by word rather than through
// memcmp, which the compiler calls out of line for a 64-byte pose.
#include <cstdint>
#include <cstring>

namespace ss {

template <class T>
inline bool SameBits(const T& a, const T& b) {
    if constexpr (sizeof(T) % sizeof(uint64_t) == 0) {
        const auto* pa = reinterpret_cast<const unsigned char*>(&a);
        const auto* pb = reinterpret_cast<const unsigned char*>(&b);
        uint64_t differ = 0;
        for (size_t i = 0; i < sizeof(T); i += sizeof(uint64_t)) {
            uint64_t wa, wb;
            std::memcpy(&wa, pa + i, sizeof wa);
            std::memcpy(&wb, pb + i, sizeof wb);
            differ |= wa ^ wb;
        }
        return differ == 0;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

}  // namespace ss
