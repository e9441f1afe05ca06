/*
 * Checks the text format of the settings file by encoding and decoding strings in memory, with one
 * stored file as the reference for format version 1. A valid text has a header line with the
 * version, one line per key and a closing checksum line. The tests cover both directions: values
 * must come back unchanged from their encoded text, and damaged text must be refused with a
 * message saying what is wrong. After a refusal the output values must be empty, so a caller
 * cannot pick up half a file.
 */
#include "engine/store/settings_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/store/store_test_support.h"

namespace ss {
namespace {

using settings_format::Decode;
using settings_format::Encode;
using settings_format::Values;
using store_test::Sealed;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// These values must match the stored version 1 file, so changing one breaks the byte comparison.
// They include both ends of the int32 range and a key whose space and percent sign need escaping,
// as a space separates key from value and a percent sign starts an escape.
Values Sample() {
    return {{"CurrentLevel", 4},
            {"IsFirstTime", 1},
            {"LevelPoints", kMax},
            {"Minimum", kMin},
            {"a b%", -7}};
}

TEST(SettingsFormat, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(settings_format::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(settings_format::Crc32(""), 0u);
}

// The file written by this version must stay readable by every later one.
TEST(SettingsFormat, VersionOneFileIsReadAndWrittenByteForByte) {
    const auto fixture = store_test::ReadBytes(std::string(STEELSTRIDE_TEST_DIR) +
                                               "/fixtures/store/settings_v1.txt");
    ASSERT_TRUE(fixture.has_value());
    Values values;
    std::string error;
    ASSERT_TRUE(Decode(*fixture, values, error)) << error;
    EXPECT_EQ(values, Sample());
    std::string encoded;
    Encode(Sample(), encoded);
    // Comparing the encoded bytes as well as the decoded values pins down line order, escaping and
    // number format.
    EXPECT_EQ(encoded, *fixture);
}

TEST(SettingsFormat, AnyKeyAndValueRoundTrips) {
    std::string every_byte;
    // The counter is an int because a char cannot reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
    const std::vector<Values> cases = {
        {},
        {{"CurrentLevel", 0}},
        {{"low", kMin}, {"high", kMax}, {"minus one", -1}},
        {{"", 3}},                                    // empty key
        {{"crc32", 5}, {"steelstride-settings", 1}},  // keys shaped like format lines
        {{"line\nbreak", 1}, {"tab\there", 2}, {"cr\rkey", 3}, {"100%", 4}, {"%41", 5}},
        {{std::string("nul\0key", 7), 6}, {"caf\xC3\xA9", 7}},
        {{every_byte, 8}},
    };
    for (const Values& values : cases) {
        std::string text;
        Encode(values, text);
        Values decoded;
        std::string error;
        ASSERT_TRUE(Decode(text, decoded, error)) << error << "\n" << text;
        EXPECT_EQ(decoded, values) << text;
        // One line per key plus header and checksum: no key can add a line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), values.size() + 2) << text;
    }
}

struct DamageCase {
    const char* name;
    // A std::string, not a C string, because the "garbage" case contains zero bytes and passes its
    // length of 16 explicitly.
    std::string text;
    const char* error;  // fragment of the reported problem
};

std::vector<DamageCase> DamageCases() {
    const std::string header = "steelstride-settings 1\n";
    return {
        {"empty", "", "empty file"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a settings file"},
        {"text without header", "CurrentLevel 3\n", "line 1: not a settings file"},
        {"cut in header", "steelstride-sett", "truncated inside the header"},
        {"future version", Sealed("steelstride-settings 2\nCurrentLevel 3\n"),
         "unsupported format version \"2\""},
        {"no final newline", header + "CurrentLevel 3", "last line is incomplete"},
        {"no checksum", header + "CurrentLevel 3\n", "no checksum line"},
        {"bad checksum", header + "CurrentLevel 3\ncrc32 00000000\n", "checksum mismatch"},
        {"short checksum", header + "CurrentLevel 3\ncrc32 1234\n", "line 3: bad checksum line"},
        {"upper-case checksum", header + "crc32 ABCDEF01\n", "bad checksum line"},
        {"content after checksum", Sealed(header) + "CurrentLevel 3\n",
         "line 3: content after the checksum line"},
        {"bad number", Sealed(header + "CurrentLevel 12x\n"), "line 2: bad number \"12x\""},
        {"plus sign", Sealed(header + "CurrentLevel +1\n"), "bad number"},
        {"empty number", Sealed(header + "CurrentLevel \n"), "bad number"},
        {"float", Sealed(header + "CurrentLevel 1.5\n"), "bad number"},
        {"above int32", Sealed(header + "LevelPoints 2147483648\n"), "number out of range"},
        {"below int32", Sealed(header + "LevelPoints -2147483649\n"), "number out of range"},
        {"no value", Sealed(header + "CurrentLevel\n"), "line 2: expected \"key value\""},
        {"two spaces", Sealed(header + "Current Level 3\n"), "expected \"key value\""},
        {"blank line", Sealed(header + "\n"), "expected \"key value\""},
        {"duplicate key", Sealed(header + "Skip 1\nCurrentLevel 3\nSkip 0\n"),
         "line 4: duplicate key \"Skip\""},
        {"duplicate by escape", Sealed(header + "A 1\n%41 2\n"), "duplicate key \"A\""},
        {"bad escape", Sealed(header + "Odd%G1 1\n"), "line 2: bad key escape"},
        {"cut escape", Sealed(header + "Odd%4 1\n"), "bad key escape"},
    };
}

TEST(SettingsFormat, DamagedTextIsRejectedWithWhereAndWhat) {
    for (const DamageCase& c : DamageCases()) {
        // Starts with a leftover value, so the check for emptiness below proves that Decode clears
        // its output on failure.
        Values values{{"stale", 1}};
        std::string error;
        EXPECT_FALSE(Decode(c.text, values, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(values.empty()) << c.name;
    }
}

// A crash or a bad disk can cut a file anywhere or flip any bit.
TEST(SettingsFormat, EveryTruncationAndEveryBitFlipIsDetected) {
    std::string text;
    Encode(Sample(), text);
    Values values;
    std::string error;
    // Stops one short of the full length, so the longest cut tried lacks just the final newline,
    // and even that must be refused.
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(Decode(text.substr(0, length), values, error)) << "cut at " << length;
    // A CRC-32 detects a single changed bit in the content it covers. The format rules have to
    // catch the rest: flipping bit 5 of a checksum digit "a" gives "A", the same number, which is
    // refused because upper-case digits are not accepted.
    for (size_t i = 0; i < text.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            EXPECT_FALSE(Decode(flipped, values, error)) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(SettingsFormat, ProblemTextStaysShortAndPrintable) {
    // The bad value is 500 unprintable bytes. A message under 200 characters cannot quote it
    // whole, and the check on the characters below means its bytes have to be replaced by
    // printable text.
    const std::string junk(500, '\x01');
    Values values;
    std::string error;
    ASSERT_FALSE(Decode(Sealed("steelstride-settings 1\nkey " + junk + "\n"), values, error));
    EXPECT_LT(error.size(), 200u) << error;
    for (char c : error) EXPECT_TRUE(c >= ' ' && c <= '~') << error;
}

}  // namespace
}  // namespace ss
