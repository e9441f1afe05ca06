#pragma once
// A checked reading of a TrueType font, made before stb_truetype sees it.
//
// stb_truetype trusts every offset, count and length a file claims, so a
// damaged font makes it read (and write) past its buffers. This reader walks
// the same paths stb takes for the characters the game bakes (the glyph
// lookup, the glyph boxes, outlines and composites, the horizontal metrics)
// with every read checked against the file, and refuses the file with a
// reason at the first read that would leave it. Kerning is read here too, so
// stb never reads the kerning tables at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ss {

class FontCheck {
  public:
    // `fontOffset` is where the font's table directory starts (0 for a
    // plain font file).
    FontCheck(std::span<const uint8_t> data, int fontOffset);

    // True when every read stb makes to bake `codepoints` stays inside the
    // file and the values it reads make sense (boxes not inverted, outlines
    // of a known shape, composites that end). Otherwise `why` says what.
    bool CheckForBaking(std::span<const uint32_t> codepoints, std::string& why);

    // Kerning between two characters in font units, as stb would give it
    // (the positioning table's pair adjustments, else the old kerning table);
    // 0 where a read would leave the file. Valid after CheckForBaking.
    int Kerning(uint32_t first, uint32_t second);

  private:
    struct Table {
        size_t offset = 0, length = 0;
        bool present() const { return length > 0; }
    };
    // Reads that leave the file give 0 and mark the check failed.
    uint8_t U8(size_t at);
    uint16_t U16(size_t at);
    int16_t S16(size_t at) { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at);
    bool Fail(std::string reason);

    bool ReadDirectory();
    bool ReadHeaders();
    std::optional<int> GlyphIndex(uint32_t codepoint);
    // Offset of a glyph's data in the file, or nullopt for an empty glyph.
    std::optional<size_t> GlyphData(int glyph, size_t* end);
    bool CheckGlyph(int glyph, int depth);
    bool CheckOutline(size_t at, size_t end, int contours);
    bool CheckComposite(size_t at, size_t end, int depth);
    bool CheckMetrics(int glyph);
    int KernTable(int g1, int g2);
    int PairPositioning(int g1, int g2);
    int CoverageIndex(size_t table, int glyph);
    int GlyphClass(size_t table, int glyph);

    std::span<const uint8_t> data_;
    size_t base_;
    bool bad_ = false;
    std::string why_;
    Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, kern_, gpos_, maxp_;
    size_t indexMap_ = 0;
    int numGlyphs_ = 0xffff;
    int locFormat_ = 0;
    int longMetrics_ = 0;
    // What one baked character costs to check and to draw, so a composite
    // that names its parts thousands of times over is refused, not walked.
    size_t visits_ = 0, vertices_ = 0;
};

}  // namespace ss
