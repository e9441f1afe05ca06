#include "engine/render/font_check.h"

#include <array>
#include <cstring>
#include <vector>

namespace ss {

namespace {
// Real glyphs have well under a thousand outline points; a composite that
// multiplies far past this is a bomb, not a letter.
constexpr size_t kMostGlyphVertices = 1 << 16;
// Composites nest two or three deep in real fonts; deeper is a loop.
constexpr int kDeepestComposite = 8;
constexpr size_t kMostGlyphVisits = 4096;
}  // namespace

FontCheck::FontCheck(std::span<const uint8_t> data, int fontOffset)
    : data_(data), base_(fontOffset < 0 ? data.size() : static_cast<size_t>(fontOffset)) {}

uint8_t FontCheck::U8(size_t at) {
    if (at >= data_.size()) {
        bad_ = true;
        return 0;
    }
    return data_[at];
}

uint16_t FontCheck::U16(size_t at) {
    if (at > data_.size() || data_.size() - at < 2) {
        bad_ = true;
        return 0;
    }
    return static_cast<uint16_t>((data_[at] << 8) | data_[at + 1]);
}

uint32_t FontCheck::U32(size_t at) {
    if (at > data_.size() || data_.size() - at < 4) {
        bad_ = true;
        return 0;
    }
    return (uint32_t{data_[at]} << 24) | (uint32_t{data_[at + 1]} << 16) |
           (uint32_t{data_[at + 2]} << 8) | data_[at + 3];
}

bool FontCheck::Fail(std::string reason) {
    if (why_.empty()) why_ = std::move(reason);
    bad_ = true;
    return false;
}

bool FontCheck::ReadDirectory() {
    if (base_ > data_.size() || data_.size() - base_ < 12)
        return Fail("not a TrueType font (no table directory)");
    const size_t tables = U16(base_ + 4);
    if (tables == 0 || (data_.size() - base_ - 12) / 16 < tables)
        return Fail("damaged font: the table directory runs past the end of the file");
    struct Wanted {
        const char* tag;
        Table* table;
    };
    const std::array<Wanted, 9> wanted{{{"cmap", &cmap_},
                                        {"loca", &loca_},
                                        {"head", &head_},
                                        {"glyf", &glyf_},
                                        {"hhea", &hhea_},
                                        {"hmtx", &hmtx_},
                                        {"kern", &kern_},
                                        {"GPOS", &gpos_},
                                        {"maxp", &maxp_}}};
    std::array<bool, 9> found{};
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = base_ + 12 + i * 16;
        const uint64_t offset = U32(record + 8), length = U32(record + 12);
        if (offset + length > data_.size())
            return Fail("damaged font: a table lies past the end of the file");
        // The first table of a tag is the one read, as stb reads it.
        for (size_t w = 0; w < wanted.size(); ++w) {
            if (found[w] || std::memcmp(&data_[record], wanted[w].tag, 4) != 0) continue;
            found[w] = true;
            // A table of no bytes at offset 0 is as good as absent to stb,
            // which tests the offset; a table at offset 0 is the directory.
            if (offset != 0)
                *wanted[w].table = {static_cast<size_t>(offset), static_cast<size_t>(length)};
        }
    }
    if (!cmap_.present() || !head_.present() || !hhea_.present() || !hmtx_.present())
        return Fail("not a usable font: a character map, header or metrics table is missing");
    if (!glyf_.present() || !loca_.present())
        return Fail("not a TrueType outline font (no glyph and location tables)");
    return true;
}

bool FontCheck::ReadHeaders() {
    if (head_.length < 54) return Fail("damaged font: the font header is too short");
    locFormat_ = U16(head_.offset + 50);
    if (maxp_.present()) {
        if (maxp_.length < 6) return Fail("damaged font: the glyph count table is too short");
        numGlyphs_ = U16(maxp_.offset + 4);
    }
    if (hhea_.length < 36) return Fail("damaged font: the horizontal header is too short");
    const int ascent = S16(hhea_.offset + 4), descent = S16(hhea_.offset + 6);
    if (ascent - descent < 1)
        return Fail("damaged font: its ascent does not lie above its descent");
    longMetrics_ = U16(hhea_.offset + 34);

    if (cmap_.length < 4) return Fail("damaged font: the character map is too short");
    const size_t records = U16(cmap_.offset + 2);
    if ((cmap_.length - 4) / 8 < records)
        return Fail("damaged font: the character map's records run past its end");
    indexMap_ = 0;
    for (size_t i = 0; i < records; ++i) {
        const size_t record = cmap_.offset + 4 + 8 * i;
        const uint16_t platform = U16(record), encoding = U16(record + 2);
        // Unicode (0) or Microsoft's Unicode encodings (3: 1 or 10); the
        // last such record is the one used.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            indexMap_ = static_cast<uint32_t>(cmap_.offset + U32(record + 4));
    }
    if (indexMap_ == 0) return Fail("not a usable font: no Unicode character map");
    const uint16_t format = U16(indexMap_);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
        return Fail("not a usable font: character map format " + std::to_string(format));
    if (format == 12 || format == 13) {
        const uint64_t groups = U32(indexMap_ + 12);
        if (indexMap_ + 16 + groups * 12 > data_.size())
            return Fail("damaged font: the character map's groups run past the end of the file");
    }
    return !bad_ || Fail("damaged font: a header lies past the end of the file");
}

std::optional<int> FontCheck::GlyphIndex(uint32_t cp) {
    const size_t map = indexMap_;
    const uint16_t format = U16(map);
    if (format == 0) {
        const int32_t bytes = U16(map + 2);
        if (static_cast<int64_t>(cp) < bytes - 6) return U8(map + 6 + cp);
        return 0;
    }
    if (format == 6) {
        const uint32_t first = U16(map + 6), count = U16(map + 8);
        if (cp >= first && cp < first + count) return U16(map + 10 + (cp - first) * 2);
        return 0;
    }
    if (format == 4) {
        const uint16_t segcount = U16(map + 6) >> 1;
        uint16_t searchRange = U16(map + 8) >> 1;
        uint16_t entrySelector = U16(map + 10);
        const uint16_t rangeShift = U16(map + 12) >> 1;
        const uint32_t endCount = static_cast<uint32_t>(map + 14);
        uint32_t search = endCount;
        if (cp > 0xffff) return 0;
        if (cp >= U16(search + rangeShift * 2u)) search += rangeShift * 2u;
        search -= 2;
        while (entrySelector) {
            searchRange >>= 1;
            const uint16_t end = U16(search + searchRange * 2u);
            if (cp > end) search += searchRange * 2u;
            --entrySelector;
            if (bad_) return std::nullopt;
        }
        search += 2;
        const uint16_t item = static_cast<uint16_t>((search - endCount) >> 1);
        const uint16_t start = U16(map + 14 + segcount * 2u + 2 + 2u * item);
        const uint16_t last = U16(endCount + 2u * item);
        if (cp < start || cp > last) return bad_ ? std::nullopt : std::optional<int>(0);
        const uint16_t offset = U16(map + 14 + segcount * 6u + 2 + 2u * item);
        if (offset == 0)
            return static_cast<uint16_t>(cp + S16(map + 14 + segcount * 4u + 2 + 2u * item));
        return U16(offset + (cp - start) * 2 + map + 14 + segcount * 6u + 2 + 2u * item);
    }
    // 12 and 13: groups of characters, searched by halves.
    const uint32_t groups = U32(map + 12);
    int64_t low = 0, high = groups;
    while (low < high && !bad_) {
        const int64_t mid = low + ((high - low) >> 1);
        const uint32_t startChar = U32(map + 16 + mid * 12);
        const uint32_t endChar = U32(map + 16 + mid * 12 + 4);
        if (cp < startChar) {
            high = mid;
        } else if (cp > endChar) {
            low = mid + 1;
        } else {
            const uint32_t startGlyph = U32(map + 16 + mid * 12 + 8);
            const int64_t glyph = format == 12 ? int64_t{startGlyph} + cp - startChar : startGlyph;
            if (glyph < 0 || glyph > 0xffff) return std::nullopt;
            return static_cast<int>(glyph);
        }
    }
    return 0;
}

std::optional<size_t> FontCheck::GlyphData(int glyph, size_t* end) {
    if (glyph >= numGlyphs_ || locFormat_ >= 2) return std::nullopt;
    uint64_t g1 = 0, g2 = 0;
    const size_t g = static_cast<size_t>(glyph);
    if (locFormat_ == 0) {
        if (loca_.length < g * 2 + 4)
            return Fail("damaged font: a glyph lies past its locations"), std::nullopt;
        g1 = glyf_.offset + uint64_t{U16(loca_.offset + g * 2)} * 2;
        g2 = glyf_.offset + uint64_t{U16(loca_.offset + g * 2 + 2)} * 2;
    } else {
        if (loca_.length < g * 4 + 8)
            return Fail("damaged font: a glyph lies past its locations"), std::nullopt;
        g1 = glyf_.offset + uint64_t{U32(loca_.offset + g * 4)};
        g2 = glyf_.offset + uint64_t{U32(loca_.offset + g * 4 + 4)};
    }
    if (g1 == g2) return std::nullopt;
    if (g1 > g2 || g2 > glyf_.offset + glyf_.length)
        return Fail("damaged font: glyph " + std::to_string(glyph) +
                    " lies outside the glyph table"),
               std::nullopt;
    *end = static_cast<size_t>(g2);
    return static_cast<size_t>(g1);
}

bool FontCheck::CheckMetrics(int glyph) {
    const size_t end = hmtx_.offset + hmtx_.length;
    const auto inside = [&](int64_t at) {
        return at >= static_cast<int64_t>(hmtx_.offset) && at + 2 <= static_cast<int64_t>(end);
    };
    const int64_t base = static_cast<int64_t>(hmtx_.offset);
    bool ok = false;
    if (glyph < longMetrics_)
        ok = inside(base + 4 * int64_t{glyph}) && inside(base + 4 * int64_t{glyph} + 2);
    else
        ok = inside(base + 4 * (int64_t{longMetrics_} - 1)) &&
             inside(base + 4 * int64_t{longMetrics_} + 2 * (int64_t{glyph} - longMetrics_));
    return ok || Fail("damaged font: the metrics of glyph " + std::to_string(glyph) +
                      " lie outside their table");
}

bool FontCheck::CheckOutline(size_t g, size_t end, int contours) {
    // Every read below is one stb makes, in the same order, bounded by the
    // glyph's own bytes instead of nothing.
    const auto within = [&](size_t at, size_t bytes) { return at <= end && end - at >= bytes; };
    const size_t endPts = g + 10;
    if (!within(endPts, size_t(contours) * 2 + 2))
        return Fail("damaged font: a glyph's contours run past its end");
    const size_t instructions = U16(endPts + size_t(contours) * 2);
    size_t points = endPts + size_t(contours) * 2 + 2 + instructions;
    const size_t n = 1 + size_t{U16(endPts + size_t(contours) * 2 - 2)};
    vertices_ += n + 2 * size_t(contours);
    if (vertices_ > kMostGlyphVertices) return Fail("damaged font: a glyph has too many points");

    std::vector<uint8_t> flags(n);
    uint8_t flag = 0, repeat = 0;
    for (size_t i = 0; i < n; ++i) {
        if (repeat == 0) {
            if (!within(points, 1)) return Fail("damaged font: a glyph's flags run past its end");
            flag = data_[points++];
            if (flag & 8) {
                if (!within(points, 1))
                    return Fail("damaged font: a glyph's flags run past its end");
                repeat = data_[points++];
            }
        } else {
            --repeat;
        }
        flags[i] = flag;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        for (size_t i = 0; i < n; ++i) {
            size_t bytes = 0;
            if (flags[i] & shortBit)
                bytes = 1;
            else if (!(flags[i] & sameBit))
                bytes = 2;
            if (!within(points, bytes))
                return Fail("damaged font: a glyph's points run past its end");
            points += bytes;
        }
    }
    // The contour walk looks one point ahead when a contour starts off the
    // curve; at the last point that is past the outline.
    size_t nextMove = 0, j = 0;
    for (size_t i = 0; i < n; ++i) {
        if (nextMove != i) continue;
        if (!(flags[i] & 1)) {
            if (i + 1 >= n)
                return Fail("damaged font: a glyph's last contour starts off its curve");
            if (flags[i + 1] & 1) ++i;
        }
        nextMove = 1 + size_t{U16(endPts + j * 2)};
        ++j;
        if (j > size_t(contours)) return Fail("damaged font: a glyph's contours do not add up");
    }
    return !bad_ || Fail("damaged font: a glyph's contours run past its end");
}

bool FontCheck::CheckComposite(size_t g, size_t end, int depth) {
    const auto within = [&](size_t at, size_t bytes) { return at <= end && end - at >= bytes; };
    size_t comp = g + 10;
    for (bool more = true; more;) {
        if (!within(comp, 4)) return Fail("damaged font: a composite glyph runs past its end");
        const uint16_t flags = U16(comp), part = U16(comp + 2);
        comp += 4;
        if (!(flags & 2))
            return Fail("not a usable font: a composite glyph places a part by points");
        size_t bytes = (flags & 1) ? 4 : 2;
        if (flags & (1 << 3))
            bytes += 2;
        else if (flags & (1 << 6))
            bytes += 4;
        else if (flags & (1 << 7))
            bytes += 8;
        if (!within(comp, bytes)) return Fail("damaged font: a composite glyph runs past its end");
        comp += bytes;
        if (!CheckGlyph(part, depth + 1)) return false;
        more = (flags & (1 << 5)) != 0;
    }
    return true;
}

bool FontCheck::CheckGlyph(int glyph, int depth) {
    if (depth > kDeepestComposite) return Fail("damaged font: composite glyphs nest without end");
    if (++visits_ > kMostGlyphVisits)
        return Fail("damaged font: a composite glyph has too many parts");
    size_t end = 0;
    const std::optional<size_t> g = GlyphData(glyph, &end);
    if (bad_) return false;
    if (!g) return true;  // empty: stb draws nothing and reads no more
    if (end - *g < 10)
        return Fail("damaged font: glyph " + std::to_string(glyph) + " is too short");
    const int contours = S16(*g);
    const int x0 = S16(*g + 2), y0 = S16(*g + 4), x1 = S16(*g + 6), y1 = S16(*g + 8);
    if (x0 > x1 || y0 > y1)
        return Fail("damaged font: glyph " + std::to_string(glyph) + " has an inverted box");
    if (contours > 0) return CheckOutline(*g, end, contours);
    if (contours < 0) return CheckComposite(*g, end, depth);
    return true;
}

bool FontCheck::CheckForBaking(std::span<const uint32_t> codepoints, std::string& why) {
    bool ok = ReadDirectory() && ReadHeaders();
    for (size_t i = 0; ok && i < codepoints.size(); ++i) {
        const std::optional<int> glyph = GlyphIndex(codepoints[i]);
        if (!glyph || bad_) {
            ok = Fail("damaged font: the character map of U+" + std::to_string(codepoints[i]) +
                      " lies outside the file");
            break;
        }
        if (*glyph >= numGlyphs_) {
            ok = Fail("damaged font: a character maps to glyph " + std::to_string(*glyph) +
                      ", past the font's " + std::to_string(numGlyphs_));
            break;
        }
        visits_ = vertices_ = 0;
        ok = CheckGlyph(*glyph, 0) && CheckMetrics(*glyph);
    }
    if (!ok) why = why_.empty() ? "damaged font" : why_;
    return ok;
}

int FontCheck::KernTable(int g1, int g2) {
    const size_t t = kern_.offset;
    if (U16(t + 2) < 1 || U16(t + 8) != 1) return 0;
    int l = 0, r = U16(t + 10) - 1;
    const uint32_t needle = (uint32_t(g1) << 16) | uint32_t(g2);
    while (l <= r && !bad_) {
        const int m = (l + r) >> 1;
        const uint32_t straw = U32(t + 18 + size_t(m) * 6);
        if (needle < straw)
            r = m - 1;
        else if (needle > straw)
            l = m + 1;
        else
            return S16(t + 22 + size_t(m) * 6);
    }
    return 0;
}

int FontCheck::CoverageIndex(size_t table, int glyph) {
    const uint16_t format = U16(table);
    const int count = U16(table + 2);
    int l = 0, r = count - 1;
    while (l <= r && !bad_) {
        const int m = (l + r) >> 1;
        if (format == 1) {
            const int id = U16(table + 4 + 2 * size_t(m));
            if (glyph < id)
                r = m - 1;
            else if (glyph > id)
                l = m + 1;
            else
                return m;
        } else if (format == 2) {
            const size_t range = table + 4 + 6 * size_t(m);
            const int start = U16(range), last = U16(range + 2);
            if (glyph < start)
                r = m - 1;
            else if (glyph > last)
                l = m + 1;
            else
                return U16(range + 4) + glyph - start;
        } else {
            return -1;
        }
    }
    return -1;
}

int FontCheck::GlyphClass(size_t table, int glyph) {
    const uint16_t format = U16(table);
    if (format == 1) {
        const int start = U16(table + 2), count = U16(table + 4);
        if (glyph >= start && glyph < start + count)
            return U16(table + 6 + 2 * size_t(glyph - start));
        return 0;
    }
    if (format != 2) return -1;
    int l = 0, r = U16(table + 2) - 1;
    while (l <= r && !bad_) {
        const int m = (l + r) >> 1;
        const size_t range = table + 4 + 6 * size_t(m);
        const int start = U16(range), last = U16(range + 2);
        if (glyph < start)
            r = m - 1;
        else if (glyph > last)
            l = m + 1;
        else
            return U16(range + 4);
    }
    return 0;
}

int FontCheck::PairPositioning(int g1, int g2) {
    const size_t t = gpos_.offset;
    if (U16(t) != 1 || U16(t + 2) != 0) return 0;
    const size_t lookups = t + U16(t + 8);
    const int lookupCount = U16(lookups);
    for (int i = 0; i < lookupCount && !bad_; ++i) {
        const size_t lookup = lookups + U16(lookups + 2 + 2 * size_t(i));
        if (U16(lookup) != 2) continue;  // pair adjustments only
        const int subtables = U16(lookup + 4);
        for (int s = 0; s < subtables && !bad_; ++s) {
            const size_t table = lookup + U16(lookup + 6 + 2 * size_t(s));
            const uint16_t format = U16(table);
            const int coverage = CoverageIndex(table + U16(table + 2), g1);
            if (coverage == -1) continue;
            if (U16(table + 4) != 4 || U16(table + 6) != 0) return 0;
            if (format == 1) {
                const int pairSets = U16(table + 8);
                const size_t pairs = table + U16(table + 10 + 2 * size_t(coverage));
                const int count = U16(pairs);
                if (coverage >= pairSets) return 0;
                int l = 0, r = count - 1;
                while (l <= r && !bad_) {
                    const int m = (l + r) >> 1;
                    const size_t pair = pairs + 2 + 4 * size_t(m);
                    const int second = U16(pair);
                    if (g2 < second)
                        r = m - 1;
                    else if (g2 > second)
                        l = m + 1;
                    else
                        return S16(pair + 2);
                }
                // Not in this set: stb goes on to the next subtable.
            } else if (format == 2) {
                const int c1 = GlyphClass(table + U16(table + 8), g1);
                const int c2 = GlyphClass(table + U16(table + 10), g2);
                const int count1 = U16(table + 12), count2 = U16(table + 14);
                if (c1 < 0 || c1 >= count1 || c2 < 0 || c2 >= count2) return 0;
                return S16(table + 16 + 2 * (size_t(c1) * count2) + 2 * size_t(c2));
            } else {
                return 0;
            }
        }
    }
    return 0;
}

int FontCheck::Kerning(uint32_t first, uint32_t second) {
    if (!kern_.present() && !gpos_.present()) return 0;
    // Kerning is read here only, never by stb, so a pair whose tables lead
    // out of the file is simply not kerned.
    bad_ = false;
    const std::optional<int> g1 = GlyphIndex(first), g2 = GlyphIndex(second);
    if (!g1 || !g2 || bad_) return 0;
    const int advance = gpos_.present() ? PairPositioning(*g1, *g2) : KernTable(*g1, *g2);
    const bool outside = bad_;
    bad_ = false;
    return outside ? 0 : advance;
}

}  // namespace ss
