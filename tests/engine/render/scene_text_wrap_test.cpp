// Interface labels wrap inside their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/scene_text_wrap.h"

namespace ss::test {
namespace {

// Copies every line out of the view, so the result does not depend on the storage behind it.
// std::getline adds no empty line for a trailing break.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::stringstream s{std::string(text)};
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

class TextWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        atlas_ =
            FontAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32.0f, &error);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may
        // dereference atlas_ unchecked.
        ASSERT_TRUE(atlas_) << error;
    }
    std::optional<FontAtlas> atlas_;
    std::string scratch_;
};

TEST_F(TextWrap, TextThatFitsIsDrawnAsItIs) {
    const std::string_view text = "Points 120";
    const std::string_view out = WrapText(*atlas_, text, 20.0f, 1000.0f, scratch_);
    // Compares addresses, not characters: an equal copy in the scratch would fail here.
    EXPECT_EQ(out.data(), text.data()) << "no copy when nothing breaks";
}

TEST_F(TextWrap, LinesBreakAtTheLastSpaceThatFits) {
    const std::string text =
        "The Rustline Syndicate rolled into the harbour district overnight: soldiers, tanks "
        "and war machines on every corner.\nClear each district.";
    const float width = 400.0f, size = 24.0f;
    const std::vector<std::string> lines = Lines(WrapText(*atlas_, text, size, width, scratch_));
    // The written break alone would give two lines, so more than three proves that the width broke
    // the text as well.
    ASSERT_GT(lines.size(), 3u);
    std::string rejoined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(atlas_->LineWidth(lines[i], size), width) << lines[i];
        EXPECT_FALSE(lines[i].starts_with(' ') || lines[i].ends_with(' ')) << lines[i];
        // Each line is as full as it can be: the next word would not fit
        // (except where the text itself breaks).
        if (i + 1 < lines.size() && !lines[i].ends_with("corner.")) {
            // When the next line is a single word, find gives npos and substr takes the whole
            // line.
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(atlas_->LineWidth(lines[i] + " " + next, size), width) << lines[i];
        }
        rejoined += (i ? " " : "") + lines[i];
    }
    EXPECT_EQ(lines.back(), "Clear each district.") << "the written break stays";
    std::string flat = text;
    // The written newline also came back as a space in rejoined, so the source gets the same
    // before the two are compared.
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_EQ(rejoined, flat) << "no word lost or changed";
}

TEST_F(TextWrap, AWordWiderThanTheBoxStandsAlone) {
    const std::vector<std::string> lines =
        Lines(WrapText(*atlas_, "go Supercalifragilistic now", 30.0f, 120.0f, scratch_));
    EXPECT_EQ(lines, (std::vector<std::string>{"go", "Supercalifragilistic", "now"}));
}

TEST_F(TextWrap, TheScratchIsReusedFrameAfterFrame) {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "word ";
    WrapText(*atlas_, words, 20.0f, 200.0f, scratch_);
    // The first call may grow the buffer, so the baseline is taken after it. The same 300
    // characters follow ten more times and need no more room.
    const size_t capacity = scratch_.capacity();
    const char* storage = scratch_.data();
    for (int i = 0; i < 10; ++i) WrapText(*atlas_, words, 20.0f, 200.0f, scratch_);
    EXPECT_EQ(scratch_.capacity(), capacity);
    EXPECT_EQ(scratch_.data(), storage);
}

}  // namespace
}  // namespace ss::test
