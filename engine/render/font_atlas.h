#pragma once
// A TrueType font baked once, at load, into a glyph atlas (stb_truetype), with
// the metrics to lay out text at any size: glyphs are baked at one pixel
// height and scaled. Covers printable ASCII and Latin-1; other characters
// are drawn as '?'.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

// One glyph's quad in layout units (y downwards) and its place in the atlas
// (atlas texel rows top first, divided by the atlas size).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class FontAtlas {
  public:
    static std::optional<FontAtlas> Load(const std::string& path, float bakePixelHeight,
                                         std::string* error);
    // `name` is used in errors only.
    static std::optional<FontAtlas> FromMemory(std::vector<uint8_t> ttf, float bakePixelHeight,
                                               const std::string& name, std::string* error);

    // Metrics for text `size` pixels tall (ascent minus descent).
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }
    float LineHeight(float size) const { return lineHeight_ * size; }
    // Width of the widest line and height of all lines (`\n` breaks lines).
    glm::vec2 Measure(std::string_view utf8, float size) const;
    float LineWidth(std::string_view utf8Line, float size) const;

    // Places `codepoint` with the pen on the baseline at `pen`, after
    // `previous` (for kerning; 0 at the start of a line), and moves the pen
    // on. False when the glyph has nothing to draw (a space).
    bool Place(uint32_t codepoint, uint32_t previous, float size, glm::vec2* pen,
               GlyphQuad* quad) const;

    // Coverage, one byte a texel, rows top first.
    const std::vector<uint8_t>& coverage() const { return coverage_; }
    glm::ivec2 atlasSize() const { return atlasSize_; }

  private:
    struct Glyph {
        float x0, y0, x1, y1;                     // atlas texels
        float xoff, yoff, xoff2, yoff2, advance;  // per unit of size
    };
    const Glyph& Find(uint32_t codepoint) const;
    int Index(uint32_t codepoint) const;

    static constexpr int kAsciiFirst = 32, kAsciiCount = 95;   // ' ' .. '~'
    static constexpr int kLatinFirst = 160, kLatinCount = 96;  // nbsp .. 'ÿ'
    std::array<Glyph, kAsciiCount + kLatinCount> glyphs_{};
    // Kerning between printable ASCII pairs, per unit of size.
    std::vector<float> kerning_;
    std::vector<uint8_t> coverage_;
    glm::ivec2 atlasSize_{0};
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;
};

// Reads one UTF-8 character at `*pos` and moves past it; malformed bytes
// give U+FFFD and move one byte on.
uint32_t NextCodepoint(std::string_view text, size_t* pos);

}  // namespace ss
