// Pictures from bytes: a picture is decoded within its size limit or refused
// with a reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto picture = ss::DecodeImage(std::span(data, size), "fuzz.png", &error);
    if (!picture && error.empty()) __builtin_trap();
    if (picture && (picture->width > ss::kWidestImage || picture->height > ss::kWidestImage ||
                    picture->rgba.size() != size_t(picture->width) * picture->height * 4))
        __builtin_trap();
    return 0;
}
