// A damaged font is refused with a reason before stb_truetype reads it; the
// fonts the game ships pass and bake as before.
#include "engine/render/font_check.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/font_atlas.h"

namespace ss {
namespace {

const std::string kFixtures = std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/fonts/";
const char* const kShipped = STEELSTRIDE_TEST_DIR "/../content/fonts/DejaVuSans-Bold.ttf";

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint32_t> Baked() {
    std::vector<uint32_t> out;
    for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
    return out;
}

uint32_t Read32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) |
           d[at + 3];
}
void Write16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}
size_t TableOffset(const std::vector<uint8_t>& d, const char* tag) {
    const size_t tables = (size_t{d[4]} << 8) | d[5];
    for (size_t i = 0; i < tables; ++i)
        if (std::equal(tag, tag + 4, d.begin() + 12 + i * 16)) return Read32(d, 12 + i * 16 + 8);
    return 0;
}

TEST(FontCheckTest, TheShippedFontPassesAndBakes) {
    const std::vector<uint8_t> font = Bytes(kShipped);
    ASSERT_GT(font.size(), 100000u);
    FontCheck check(font, 0);
    std::string why;
    EXPECT_TRUE(check.CheckForBaking(Baked(), why)) << why;
    // "AV" is a kerned pair in any text face.
    EXPECT_LT(check.Kerning('A', 'V'), 0);
    EXPECT_EQ(check.Kerning('A', 'A'), 0);
    std::string error;
    EXPECT_TRUE(FontAtlas::Load(kShipped, 48.0f, &error)) << error;
}

// Fonts found damaged in the wild: each made stb read or write out of
// bounds (a crash in the glyph lookup, a read past the font's buffer while
// opening it, a negative clear in the rasteriser).
TEST(FontCheckTest, FontsThatCrashedTheReaderAreRefused) {
    for (const char* name :
         {"font_segv_findglyph.ttf", "font_heap_overflow_initfont.ttf", "font_assert_memset.ttf"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(FontAtlas::Load(kFixtures + name, 48.0f, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find("damaged font"), std::string::npos) << error;
    }
}

TEST(FontCheckTest, EachKindOfDamageIsRefusedWithItsReason) {
    const std::vector<uint8_t> real = Bytes(kShipped);
    ASSERT_FALSE(real.empty());
    const size_t head = TableOffset(real, "head"), hhea = TableOffset(real, "hhea");
    const size_t cmap = TableOffset(real, "cmap"), maxp = TableOffset(real, "maxp");
    ASSERT_TRUE(head && hhea && cmap && maxp);
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, size_t head, size_t hhea, size_t cmap, size_t maxp);
        const char* reason;
    };
    const std::array<Case, 6> cases{{
        {"too many tables",
         [](std::vector<uint8_t>& d, size_t, size_t, size_t, size_t) { Write16(d, 4, 0xffff); },
         "table directory"},
        {"ascent below descent",
         [](std::vector<uint8_t>& d, size_t, size_t hhea, size_t, size_t) {
             Write16(d, hhea + 4, 0);
             Write16(d, hhea + 6, 100);
         },
         "ascent"},
        {"character map records past its end",
         [](std::vector<uint8_t>& d, size_t, size_t, size_t cmap, size_t) {
             Write16(d, cmap + 2, 0xffff);
         },
         "character map"},
        {"an unknown location format",
         [](std::vector<uint8_t>& d, size_t head, size_t, size_t, size_t) {
             // stb treats every glyph as empty: nothing to bake, nothing read.
             Write16(d, head + 50, 7);
         },
         ""},
        {"no long metrics",
         [](std::vector<uint8_t>& d, size_t, size_t hhea, size_t, size_t) {
             Write16(d, hhea + 34, 0);
         },
         "metrics"},
        {"glyph count past the locations",
         [](std::vector<uint8_t>& d, size_t, size_t, size_t, size_t maxp) {
             Write16(d, maxp + 4, 0xfffe);
         },
         ""},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> font = real;
        c.damage(font, head, hhea, cmap, maxp);
        FontCheck check(font, 0);
        std::string why;
        const bool ok = check.CheckForBaking(Baked(), why);
        if (*c.reason) {
            EXPECT_FALSE(ok);
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        // Whatever the check says, a font it passes bakes without harm.
        std::string error;
        const std::optional<FontAtlas> atlas = FontAtlas::FromMemory(font, 32.0f, c.what, &error);
        EXPECT_EQ(atlas.has_value(), ok) << error;
    }
}

TEST(FontCheckTest, EveryCutOfTheFileIsRefusedOrReadSafely) {
    // Cut at table boundaries and in the middle of the outlines: the check
    // never reads past the cut (the sanitiser build watches), and refuses.
    const std::vector<uint8_t> real = Bytes(kShipped);
    for (size_t cut : {size_t{12}, size_t{300}, real.size() / 4, real.size() / 2}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> font(real.begin(), real.begin() + static_cast<long>(cut));
        FontCheck check(font, 0);
        std::string why;
        EXPECT_FALSE(check.CheckForBaking(Baked(), why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace ss
