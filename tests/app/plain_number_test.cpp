// The web build reads --monkey's seconds (and any other number with a point)
// with ReadPlainNumber: a command line must mean the same number there as
// on the desktop, where from_chars reads it.
#include "app/plain_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string_view>

namespace ss::app {
namespace {

std::optional<double> FromChars(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

TEST(ReadPlainNumber, ReadsWhatFromCharsReadsAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"60", 60.0},
        {"0.5", 0.5},
        {"-2", -2.0},
        {"1.", 1.0},
        {".25", 0.25},
        {"-.5", -0.5},
        {"1e3", 1e3},
        {"2.5E-1", 0.25},
        {"1e+2", 100.0},
        {"86400", 86400.0},
        {"", {}},
        {"-", {}},
        {".", {}},
        {"+1", {}},
        {" 1", {}},
        {"1 ", {}},
        {"1e", {}},
        {"1e+", {}},
        {"e5", {}},
        {"1.2.3", {}},
        {"0x10", {}},
        {"1,5", {}},
        {"--1", {}},
        {"1e400", {}},
        {"12abc", {}},
        // from_chars takes these; no option wants them, and the web build refuses them.
        {"inf", {}},
        {"nan", {}},
        {"infinity", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        double value = -12345.0;
        const bool read = ReadPlainNumber(c.text, value);
        ASSERT_EQ(read, c.expected.has_value());
        if (read) {
            EXPECT_EQ(value, *c.expected);
            EXPECT_EQ(FromChars(c.text), value) << "the desktop reads the same number";
        } else {
            EXPECT_EQ(value, -12345.0) << "a refused number writes nothing";
            const bool refusedHereOnly = c.text == "inf" || c.text == "nan" || c.text == "infinity";
            if (!refusedHereOnly) {
                EXPECT_FALSE(FromChars(c.text).has_value()) << "the desktop refuses it too";
            }
        }
    }
}

}  // namespace
}  // namespace ss::app
