// Font files from bytes: a font is baked or refused with a reason, and
// nothing reads outside the bytes on the way (the sanitisers watch stb too).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // A small bake keeps each run quick; the reads are the same at any size.
    const auto atlas = ss::FontAtlas::FromMemory(std::vector<uint8_t>(data, data + size), 12.0f,
                                                 "fuzz.ttf", &error);
    if (!atlas && error.empty()) __builtin_trap();
    if (atlas) (void)atlas->LineWidth("Level 12: AV To", 20.0f);
    return 0;
}
