// Fonts bake at load and lay out text; bad font files are refused with the
// file's name and the reason, never read past their end.
#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/aabb.h"
#include "engine/render/ui_canvas.h"

namespace ss {
namespace {

// Bakes one system font into a FontAtlas and checks its text measuring, its glyph fallback and its
// refusal of bad files, then checks how UiCanvas places text, scales to a window and fills a
// slider. The measuring and alignment tests share one atlas from Sans(), so the font is baked once
// for them. Refusal cases are written to a temporary directory and loaded from there. Canvas tests
// start with Begin, draw, and then read the vertices of the canvas batch instead of pixels.
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The function-local static runs its initialiser on the first call, and later calls return the
// same atlas. If the load fails, the failure is recorded in the test that called first, and
// callers get a default-constructed atlas.
const FontAtlas& Sans() {
    static const FontAtlas atlas = [] {
        std::string error;
        std::optional<FontAtlas> a = FontAtlas::Load(kSans, 48.0f, &error);
        // ADD_FAILURE is used because the fatal ASSERT macros return without a value, which does
        // not compile in a lambda that returns an atlas.
        if (!a) ADD_FAILURE() << error;
        return a ? std::move(*a) : FontAtlas();
    }();
    return atlas;
}

// A file that cannot be opened gives an empty vector, not an error, so callers have to check the
// size before they use the bytes.
std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontAtlasTest, BakesEveryGlyphAndMeasuresText) {
    const FontAtlas& font = Sans();
    ASSERT_GT(font.atlasSize().x, 0);
    // Some texels are covered, but not all.
    size_t covered = 0;
    // The comparison adds 0 or 1, so this counts the texels that are more than about half covered.
    for (uint8_t c : font.coverage()) covered += c > 128;
    EXPECT_GT(covered, 1000u);
    EXPECT_LT(covered, font.coverage().size() / 2);

    // Fails for a layout that gives each character the same advance: W has to be more than twice
    // as wide as i.
    EXPECT_GT(font.LineWidth("WWW", 20.0f), font.LineWidth("iii", 20.0f) * 2.0f);
    // Width scales with size.
    EXPECT_NEAR(font.LineWidth("Level 12", 40.0f), 2.0f * font.LineWidth("Level 12", 20.0f), 1e-3f);
    // A size of 20 means 20 units from ascent to descent, so the size fixes the height of the
    // glyphs, not the width of a letter.
    EXPECT_NEAR(font.Ascent(20.0f) - font.Descent(20.0f), 20.0f, 1e-3f);
    const glm::vec2 one = font.Measure("Points", 20.0f);
    // The second line is the longer one, so the width has to come from the widest line and the
    // height has to grow by exactly one line height.
    const glm::vec2 two = font.Measure("Points\nPoints and more", 20.0f);
    EXPECT_FLOAT_EQ(two.x, font.LineWidth("Points and more", 20.0f));
    EXPECT_NEAR(two.y - one.y, font.LineHeight(20.0f), 1e-3f);
    EXPECT_FLOAT_EQ(font.Measure("", 20.0f).x, 0.0f);
}

TEST(FontAtlasTest, UnknownCharactersDrawAsQuestionMarks) {
    const FontAtlas& font = Sans();
    // The euro sign is three bytes but one codepoint, so it must measure as one question mark.
    // Replacing byte by byte would give three times the width.
    EXPECT_FLOAT_EQ(font.LineWidth("\xE2\x82\xAC", 20.0f), font.LineWidth("?", 20.0f));  // euro
    EXPECT_GT(font.LineWidth("\xC3\xA9", 20.0f), 0.0f);  // e acute is baked
}

TEST(FontAtlasTest, BadFontFilesAreRefusedWithTheirNameAndReason) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ss_font_test";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> real = ReadAll(kSans);
    // The truncated case below copies the first 4096 bytes, and forming that range from a shorter
    // file would run past the vector's end.
    ASSERT_GT(real.size(), 4096u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Long enough to pass the length check that refuses the empty file, so the refusal has to come
    // from looking at the content.
    const std::string text = "this is not a font, just some words in a file";
    // Each case gets further into the loader than the one before: no bytes, bytes of the wrong
    // kind, then a genuine beginning whose remaining data is cut off.
    const Case cases[] = {
        {"empty.ttf", {}, "too short"},
        {"words.ttf", {text.begin(), text.end()}, "not a TrueType"},
        {"truncated.ttf", {real.begin(), real.begin() + 4096}, "damaged font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the same path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        std::string error;
        EXPECT_FALSE(FontAtlas::Load(path, 32.0f, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(FontAtlas::Load((dir / "missing.ttf").string(), 32.0f, &error));
    EXPECT_NE(error.find("missing.ttf: cannot open"), std::string::npos) << error;
    // The font file is good here, so the zero size alone causes the refusal. The error string is
    // reused, but the text left by the missing file does not contain "bake size" and cannot
    // satisfy the next check.
    EXPECT_FALSE(FontAtlas::Load(kSans, 0.0f, &error));
    EXPECT_NE(error.find("bake size"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(FontAtlasTest, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // A malformed sequence gives one U+FFFD and uses up one byte, so the bytes after it are still
    // decoded: "\xC3(" keeps its bracket. When adding cases, note that a hex escape swallows any
    // hex digits that follow it; 'z' and '(' end it.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9!", {0xE9, '!'}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},              // cut short
        {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short, then a stray continuation
        {"\x80z", {0xFFFD, 'z'}},        // stray continuation byte
        {"\xC3(", {0xFFFD, '('}},        // lead without continuation
        {"\xFF", {0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> out;
        // The loop has no step of its own: NextCodepoint moves pos, and it must advance on bad
        // input too or this would never end.
        for (size_t pos = 0; pos < c.text.size();) out.push_back(NextCodepoint(c.text, &pos));
        EXPECT_EQ(out, c.codepoints);
    }
}

// Glyph quads of the whole canvas batch, as one box.
Aabb TextBox(const UiCanvas& canvas) {
    // Stays empty when the batch has no vertices, which the alignment test checks before it uses
    // the corners.
    Aabb box;
    for (const SpriteVertex& v : canvas.batch().vertices()) box.Grow(v.position);
    return box;
}

TEST(UiCanvasTest, TextAlignsInItsBox) {
    const FontAtlas& font = Sans();
    // Spans x 100 to 500 and y 50 to 110, so centred text should sit around (300, 80).
    const Rect box{100.0f, 50.0f, 400.0f, 60.0f};
    struct Case {
        TextAlign align;
        VerticalAlign vertical;
        float expectLeft, expectRight;  // -1: not checked
    };
    const float width = font.LineWidth("Mission", 30.0f);
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (VerticalAlign vertical :
             {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
            UiCanvas canvas;
            canvas.Begin({1280, 720});
            canvas.DrawText(font, nullptr, "Mission", box, 30.0f, glm::vec4(1), align, vertical);
            const Aabb ink = TextBox(canvas);
            ASSERT_FALSE(ink.empty());
            const float centre = (ink.min.x + ink.max.x) * 0.5f;
            if (align == TextAlign::Left) {
                EXPECT_NEAR(ink.min.x, box.x, 4.0f);
            }
            if (align == TextAlign::Right) {
                EXPECT_NEAR(ink.max.x, box.x + box.width, 4.0f);
            }
            if (align == TextAlign::Center) {
                EXPECT_NEAR(centre, box.x + box.width / 2, 3.0f);
            }
            // The quads enclose glyph shapes while LineWidth adds up advances, so the two agree to
            // within a few units, not exactly.
            EXPECT_NEAR(ink.max.x - ink.min.x, width, 6.0f);
            if (vertical == VerticalAlign::Top) {
                EXPECT_NEAR(ink.min.y, box.y, 8.0f);
            }
            if (vertical == VerticalAlign::Bottom) {
                EXPECT_NEAR(ink.max.y, box.y + box.height, 8.0f);
            }
            if (vertical == VerticalAlign::Middle) {
                EXPECT_NEAR((ink.min.y + ink.max.y) * 0.5f, box.y + box.height / 2, 4.0f);
            }
        }
    }
}

TEST(UiCanvasTest, ReferenceResolutionScalesToTheWindow) {
    struct Case {
        glm::ivec2 window;
        float match;
        float scale;
        glm::vec2 size;
    };
    // Match 0 takes the width ratio and 1 the height ratio. For 2340 x 1080 these are 2340/1280 =
    // 1.828 and 1080/720 = 1.5, and the canvas size is the window divided by the scale, for
    // example 2340/1.5 = 1560.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f, {1280, 720}},
        {{2560, 1440}, 0.0f, 2.0f, {1280, 720}},
        {{640, 360}, 1.0f, 0.5f, {1280, 720}},
        // A long phone: matching the height keeps 720 units tall and widens.
        {{2340, 1080}, 1.0f, 1.5f, {1560, 720}},
        {{2340, 1080}, 0.0f, 2340.0f / 1280.0f, {1280, 1080 * 1280.0f / 2340.0f}},
    };
    for (const Case& c : cases) {
        UiCanvas canvas;
        canvas.Begin(c.window, c.match);
        EXPECT_NEAR(canvas.scale(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 0.05f);
        // The window's far corner has to land on the canvas's far edge, so pointer positions and
        // drawing share one scale.
        EXPECT_NEAR(canvas.ToCanvas(glm::vec2(c.window)).x, c.size.x, 0.05f);
    }
    UiCanvas canvas;
    canvas.Begin({0, -5});  // a minimised window must not divide by zero
    EXPECT_GT(canvas.scale(), 0.0f);
}

TEST(UiCanvasTest, SliderFillFollowsValueOfMaximum) {
    struct Case {
        float value, max, fraction;
    };
    // The fraction is value over maximum, held between 0 and 1: 150 of 100 fills the bar and -3 of
    // 10 leaves it empty. A maximum of 0 counts as empty instead of dividing.
    const Case cases[] = {
        {50, 100, 0.5f}, {0, 100, 0.0f}, {150, 100, 1.0f}, {5, 0, 0.0f}, {-3, 10, 0.0f}};
    for (const Case& c : cases) {
        UiCanvas canvas;
        canvas.Begin({1280, 720});
        SliderStyle style;
        canvas.DrawSlider({0, 0, 200, 20}, c.value, c.max, style);
        // Background quad first, then the fill's quad when there is a fill.
        const auto& v = canvas.batch().vertices();
        float fillRight = 0.0f;
        // A quad is six vertices, so starting at 6 skips the background. Without a fill the loop
        // does not run and the right edge stays 0; 50 of 100 gives 100 on the 200-wide bar.
        for (size_t i = 6; i < v.size(); ++i) fillRight = std::max(fillRight, v[i].position.x);
        EXPECT_NEAR(fillRight, 200.0f * c.fraction, 1e-3f) << c.value << " of " << c.max;
    }
}

}  // namespace
}  // namespace ss
