/*
 * Converts between a set of integer settings and a text form: a header line, one "key value" line
 * per entry and a closing checksum line. Encode escapes the keys, so that a space or line break
 * inside one cannot be taken for a separator, and computes the checksum over all that precedes its
 * line. Decode goes from the outside in: header, final newline, checksum, and only then the
 * entries. Its error texts try to tell a cut-off file from a changed one, and values stay empty on
 * failure.
 */
#include "engine/store/settings_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace ss::settings_format {
namespace {

constexpr std::string_view kChecksumPrefix = "crc32 ";

// Works out the effect of each possible byte on the CRC once, at compile time, taking the low bit
// first. For i = 128, seven rounds shift the value down to 1 and the eighth turns it into
// 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The range starts just after the space, so spaces, control characters and bytes above '~' are
// escaped. '%' is left out because it starts an escape.
bool IsPlain(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses AppendEscapedKey: "a%20b" becomes "a b". Lower-case hex digits are accepted as well,
// though the writer uses upper case. On false, `key` may hold the part decoded so far.
bool UnescapeKey(std::string_view escaped, std::string& key) {
    key.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '%') {
            key.push_back(c);
            continue;
        }
        // Both digits must exist: "%4" has size 2 and fails at i = 0, while "%41" has size 3 and
        // gives 'A'.
        if (i + 2 >= escaped.size()) return false;
        const int hi = HexDigit(escaped[i + 1]);
        const int lo = HexDigit(escaped[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key.push_back(static_cast<char>(hi * 16 + lo));
        // Skips the two digits; the loop's own step moves past the '%'.
        i += 2;
    }
    return true;
}

// A damaged line can hold anything; error messages show it escaped and short.
std::string Quote(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    // The cut to 40 comes before escaping, so the shown text can be longer, as an escaped byte
    // takes three characters.
    AppendEscapedKey(text.substr(0, kMax), out);
    if (text.size() > kMax) out += "...";
    out += '"';
    return out;
}

std::string At(size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Exactly eight digits fill 32 bits, so the multiplication cannot lose any. `value` is meaningful
// only on true.
bool ParseHex32(std::string_view text, uint32_t& value) {
    if (text.size() != 8) return false;
    value = 0;
    for (char c : text) {
        // Only the writer's own lower-case form counts as a whole checksum line.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        value = value * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    return true;
}

// Zero padding matters because ParseHex32 wants eight digits: 31 becomes "0000001f". The ninth
// byte of the buffer holds the terminator.
std::string Hex32(uint32_t value) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return buffer;
}

// Expects lines that Decode has already checked for header and checksum. Stops at the first bad
// line and may leave earlier entries in `values`, which Decode then clears.
bool ParseEntries(const std::vector<std::string_view>& lines, Values& values, std::string& error) {
    std::string key;
    // Line 0 is the header and the last one the checksum.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t number = i + 1;
        const size_t space = line.find(' ');
        // Exactly one space is allowed, since escaped keys and numbers contain none. A line that
        // starts with the space has an empty key, which is accepted, just as Encode writes it.
        if (space == std::string_view::npos ||
            line.find(' ', space + 1) != std::string_view::npos) {
            error = At(number, "expected \"key value\", found " + Quote(line));
            return false;
        }
        if (!UnescapeKey(line.substr(0, space), key)) {
            error = At(number, "bad key escape in " + Quote(line.substr(0, space)));
            return false;
        }
        const std::string_view digits = line.substr(space + 1);
        int32_t value = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec == std::errc::result_out_of_range) {
            error = At(number, "number out of range " + Quote(digits));
            return false;
        }
        // The number must fill the rest of the line: "12x" stops before the end, and "+5" fails
        // because from_chars takes no plus sign.
        if (digits.empty() || ec != std::errc() || ptr != end) {
            error = At(number, "bad number " + Quote(digits));
            return false;
        }
        // Duplicates are found after unescaping, so "a" and "%61" count as the same key.
        if (!values.emplace(key, value).second) {
            error = At(number, "duplicate key " + Quote(key));
            return false;
        }
    }
    return true;
}

}  // namespace

// Standard CRC-32: starts from all ones and inverts the result at the end, so "123456789" gives
// 0xCBF43926 and empty input gives 0.
uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Adds to `out` without clearing it, as Encode and Quote both build longer text around the key.
// The unsigned loop variable keeps the table index within 0 to 15: byte 0xC3 becomes "%C3".
void AppendEscapedKey(std::string_view key, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : key) {
        if (IsPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
}

void Encode(const Values& values, std::string& out) {
    out.clear();
    out += kHeader;
    out += '\n';
    // Wide enough for the longest value, "-2147483648", at 11 characters, so the to_chars result
    // is not checked.
    char number[16];
    for (const auto& [key, value] : values) {
        AppendEscapedKey(key, out);
        out += ' ';
        const auto result = std::to_chars(number, number + sizeof number, value);
        out.append(number, result.ptr);
        out += '\n';
    }
    // Taken before the checksum line is added, so it covers the header, the entries and their line
    // ends. Decode must cut the text at the same place.
    const uint32_t crc = Crc32(out);
    out += kChecksumPrefix;
    out += Hex32(crc);
    out += '\n';
}

bool Decode(std::string_view text, Values& values, std::string& error) {
    values.clear();
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    const std::string_view first = text.substr(0, text.find('\n'));
    if (first != kHeader) {
        const std::string header_line = std::string(kHeader) + '\n';
        const std::string_view family = kHeader.substr(0, kHeader.find(' ') + 1);
        // Text that is a mere beginning of the header line was cut off; this is tested first so it
        // is not reported as a wrong version.
        if (text.size() < header_line.size() && header_line.starts_with(text))
            error = "truncated inside the header";
        else if (first.starts_with(family))
            error = At(1, "unsupported format version " + Quote(first.substr(family.size())));
        else
            error = At(1, "not a settings file (no \"" + std::string(kHeader) + "\" header)");
        return false;
    }
    // Past this point each line ends with a line break, so the find in the splitting loop below
    // cannot fail.
    if (text.back() != '\n') {
        error = "truncated: the last line is incomplete";
        return false;
    }

    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string_view last = lines.back();
    if (!last.starts_with(kChecksumPrefix)) {
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].starts_with(kChecksumPrefix)) {
                error = At(i + 2, "content after the checksum line");
                return false;
            }
        }
        error = "truncated: no checksum line";
        return false;
    }
    uint32_t stated = 0;
    if (!ParseHex32(last.substr(kChecksumPrefix.size()), stated)) {
        error = At(lines.size(), "bad checksum line " + Quote(last));
        return false;
    }
    // Leaves out the last line and its line break: of 100 bytes with a 14-character checksum line,
    // the first 85 are covered.
    const uint32_t actual = Crc32(text.substr(0, text.size() - last.size() - 1));
    if (stated != actual) {
        error = "checksum mismatch (file says " + Hex32(stated) + ", content gives " +
                Hex32(actual) + ")";
        return false;
    }
    // Runs only after the checksum matched, so an error here points to what was written rather
    // than to later damage.
    if (!ParseEntries(lines, values, error)) {
        values.clear();
        return false;
    }
    return true;
}

}  // namespace ss::settings_format
