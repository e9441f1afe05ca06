#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include "engine/core/file_read.h"
#include "engine/render/font_check.h"

#include <algorithm>

namespace ss {
namespace {
// Every character the atlas holds, in the order of its glyph table.
std::vector<uint32_t> BakedCodepoints(int asciiFirst, int asciiCount, int latinFirst,
                                      int latinCount) {
    std::vector<uint32_t> out;
    for (int i = 0; i < asciiCount; ++i) out.push_back(static_cast<uint32_t>(asciiFirst + i));
    for (int i = 0; i < latinCount; ++i) out.push_back(static_cast<uint32_t>(latinFirst + i));
    return out;
}
}  // namespace

// `*pos` must be inside the text. Each path moves it at least one byte on, so loops over a string
// end.
uint32_t NextCodepoint(std::string_view text, size_t* pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*pos);
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        ++*pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++*pos;
        return 0xFFFD;
    }
    // The last continuation byte would lie past the end of the text.
    if (*pos + extra >= text.size()) {
        ++*pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(*pos + i) & 0xC0) != 0x80) {
            ++*pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(*pos + i) & 0x3F);
    }
    *pos += 1 + extra;
    return cp;
}

std::optional<FontAtlas> FontAtlas::Load(const std::string& path, float bakePixelHeight,
                                         std::string* error) {
    // The fonts a game ships are a few hundred kilobytes; a font of tens of
    // megabytes is not one of them.
    constexpr size_t kLargestFont = 32u << 20;
    std::string text, why;
    if (file_read::ReadAll(path, kLargestFont, text, why) != file_read::Status::Ok) {
        if (error) *error = path + ": cannot open the font file: " + why;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return FromMemory(std::move(bytes), bakePixelHeight, path, error);
}

std::optional<FontAtlas> FontAtlas::FromMemory(std::vector<uint8_t> ttf, float bakePixelHeight,
                                               const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    };
    // stb_truetype reads tables at the offsets the file claims; a file too
    // short for the table directory is refused before it can read past it.
    if (ttf.size() < 16) return fail("not a TrueType or OpenType font (file too short)");
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0) return fail("not a TrueType or OpenType font");
    // stb trusts every offset the file gives; nothing reaches it before the
    // reads it will make for these characters are known to stay inside.
    const std::vector<uint32_t> codepoints =
        BakedCodepoints(kAsciiFirst, kAsciiCount, kLatinFirst, kLatinCount);
    FontCheck check(ttf, offset);
    std::string why;
    if (!check.CheckForBaking(codepoints, why)) return fail(why);
    if (!stbtt_InitFont(&info, ttf.data(), offset)) return fail("not a TrueType or OpenType font");
    if (!(bakePixelHeight >= 4.0f && bakePixelHeight <= 256.0f))
        return fail("bake size must be between 4 and 256 pixels");

    FontAtlas atlas;
    std::array<stbtt_packedchar, kAsciiCount + kLatinCount> packed{};
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = bakePixelHeight;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = bakePixelHeight;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = packed.data() + kAsciiCount;

    // Start small and double until every glyph fits.
    bool packedAll = false;
    for (int side = 256; side <= 4096 && !packedAll; side *= 2) {
        atlas.atlasSize_ = {side, side};
        atlas.coverage_.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas.coverage_.data(), side, side, 0, 1, nullptr))
            return fail("cannot start packing the glyph atlas");
        stbtt_PackSetOversampling(&pack, 2, 2);
        packedAll = stbtt_PackFontRanges(&pack, ttf.data(), offset, ranges, 2) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!packedAll) return fail("the glyphs do not fit in a 4096 x 4096 atlas");

    const float unit = 1.0f / bakePixelHeight;
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        atlas.glyphs_[i] = {static_cast<float>(p.x0),
                            static_cast<float>(p.y0),
                            static_cast<float>(p.x1),
                            static_cast<float>(p.y1),
                            p.xoff * unit,
                            p.yoff * unit,
                            p.xoff2 * unit,
                            p.yoff2 * unit,
                            p.xadvance * unit};
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Sizes are pixel heights: ascent - descent maps to one unit.
    const float scale = ascent - descent != 0 ? 1.0f / static_cast<float>(ascent - descent) : 0.0f;
    atlas.ascent_ = ascent * scale;
    atlas.descent_ = descent * scale;
    atlas.lineHeight_ = (ascent - descent + gap) * scale;

    atlas.kerning_.assign(kAsciiCount * kAsciiCount, 0.0f);
    for (int a = 0; a < kAsciiCount; ++a)
        for (int b = 0; b < kAsciiCount; ++b)
            atlas.kerning_[a * kAsciiCount + b] =
                check.Kerning(kAsciiFirst + a, kAsciiFirst + b) * scale;
    return atlas;
}

// Gives 0 to 94 for ASCII, 95 to 190 for Latin-1 and -1 for the rest; U+00E9 is 95 + 233 - 160 =
// 168.
int FontAtlas::Index(uint32_t codepoint) const {
    if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount)
        return static_cast<int>(codepoint - kAsciiFirst);
    if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount)
        return static_cast<int>(kAsciiCount + codepoint - kLatinFirst);
    return -1;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    const int index = Index(codepoint);
    return glyphs_[index >= 0 ? index : '?' - kAsciiFirst];
}

bool FontAtlas::Place(uint32_t codepoint, uint32_t previous, float size, glm::vec2* pen,
                      GlyphQuad* quad) const {
    // A previous of 0 has no index, so the first glyph of a line gets no kerning. Neither do
    // Latin-1 characters or those drawn as '?'.
    const int a = Index(previous), b = Index(codepoint);
    if (a >= 0 && a < kAsciiCount && b >= 0 && b < kAsciiCount)
        pen->x += kerning_[a * kAsciiCount + b] * size;
    const Glyph& g = Find(codepoint);
    const bool visible = g.x1 > g.x0 && g.y1 > g.y0;
    // The quad may be null when only the advance matters, and is left untouched for a glyph with
    // nothing to draw.
    if (visible && quad) {
        const glm::vec2 inv(1.0f / atlasSize_.x, 1.0f / atlasSize_.y);
        quad->min = *pen + glm::vec2(g.xoff, g.yoff) * size;
        quad->max = *pen + glm::vec2(g.xoff2, g.yoff2) * size;
        quad->uvMin = glm::vec2(g.x0, g.y0) * inv;
        quad->uvMax = glm::vec2(g.x1, g.y1) * inv;
    }
    pen->x += g.advance * size;
    return visible;
}

// Returns the pen's travel, not the extent of the ink, so trailing spaces count. Stops at the
// first line break.
float FontAtlas::LineWidth(std::string_view line, float size) const {
    glm::vec2 pen(0.0f);
    uint32_t previous = 0;
    for (size_t pos = 0; pos < line.size();) {
        const uint32_t cp = NextCodepoint(line, &pos);
        if (cp == '\n') break;
        Place(cp, previous, size, &pen, nullptr);
        previous = cp;
    }
    return pen.x;
}

glm::vec2 FontAtlas::Measure(std::string_view text, float size) const {
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last line `end` is npos, and substr cuts the oversized count to what remains.
        widest = std::max(widest, LineWidth(text.substr(start, end - start), size));
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++lines;
    }
    // Only the gaps between lines use the line height. With the metrics 0.75, -0.25 and 1.1, two
    // lines at size 20 are 22 + 15 + 5 = 42 tall. Empty text counts as one line, and a trailing
    // line break adds another.
    return {widest, (lines - 1) * LineHeight(size) + Ascent(size) - Descent(size)};
}

}  // namespace ss
