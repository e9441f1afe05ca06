// The 2D interface drawn over the frame: text shows where it is placed, bars
// fill their share, images keep their orientation.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"

namespace ss::test {
namespace {

// Draws text, bars and images through a UiCanvas into the fixture's 320 x 180 target, reads the
// frame back and samples or counts its pixels. Each picture follows the same order: Canvas()
// begins the canvas, draw calls fill it, and Draw renders it and returns the bitmap. Positions are
// given in 1280 x 720 canvas units and turned into pixels by Px. Dark and White leave a wide gap
// between their thresholds, so blended edge pixels count as neither.
bool Dark(glm::u8vec4 p) {
    return p.x < 100 && p.y < 100 && p.z < 100;
}
// The 0.2 grey used behind the bars reads back as about 51, far below the threshold, so an
// unfilled part is not counted.
bool White(glm::u8vec4 p) {
    return p.x > 240 && p.y > 240 && p.z > 240;
}

// Px multiplies before it divides and then drops the fraction: 340 units become pixel 85, and 30
// units become 7. Multiples of four land exactly on a pixel edge.
class InterfaceRenderTest : public RenderTest {
  protected:
    // Canvas units to target pixels: the target is a quarter of 1280 x 720.
    static int Px(float units) { return static_cast<int>(units * kSize.x / 1280.0f); }
};

TEST_F(InterfaceRenderTest, TextDarkensThePixelsWhereItStands) {
    std::string error;
    std::optional<Font> font =
        Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", &error);
    ASSERT_TRUE(font) << error;
    UiCanvas& ui = Canvas();
    // A white panel over the whole canvas leaves the text as the one source of dark pixels.
    ui.DrawRect({0, 0, 1280, 720}, glm::vec4(1));
    // In pixels this is x 85 to 235 and y 75 to 105.
    const Rect label{340, 300, 600, 120};
    ui.DrawText(*font, "STEELSTRIDE", label, 80.0f, {0, 0, 0, 1}, TextAlign::Center);
    const Bitmap image = Draw(nullptr, &ui);

    const int inside = CountPixels(image, Px(label.x), Px(label.y), Px(label.x + label.width),
                                   Px(label.y + label.height), Dark);
    const int everywhere = CountPixels(image, 0, 0, kSize.x, kSize.y, Dark);
    EXPECT_GT(inside, 150);
    // The whole-target count includes the label's box, so equal counts mean that no dark pixel
    // lies outside it.
    EXPECT_EQ(everywhere, inside) << "ink outside the label's box";
    EXPECT_TRUE(White(image.Pixel(5, 5)));
    EXPECT_EQ(renderer_->stats().interfaceDrawCalls, 1);  // the panel joins the text's run
}

TEST_F(InterfaceRenderTest, FillCoversItsShareOfTheBar) {
    struct Case {
        const char* name;
        Fill fill;
        float share;
        // Where the filled part is: the left half of the bar, or its top-right
        // quarter for the clock-like overlay.
        bool leftHalf, topRight;
    };
    Fill half;
    half.amount = 0.5f;
    Fill quarterClock;
    quarterClock.method = FillMethod::Radial360;
    quarterClock.amount = 0.25f;
    Fill none;
    none.amount = 0.0f;
    const Case cases[] = {
        {"bar half", half, 0.5f, true, false},
        {"cooldown quarter", quarterClock, 0.25f, false, true},
        {"empty", none, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiCanvas& ui = Canvas();
        // The corners fall on whole pixels for both shapes. The bar covers 220 x 30 pixels and the
        // square 80 x 80, and their midlines are whole pixels too, so the half and quarter checks
        // cut no pixel in two.
        const Rect bar = c.fill.method == FillMethod::Radial360 ? Rect{400, 200, 320, 320}
                                                                : Rect{200, 300, 880, 120};
        ui.DrawRect(bar, {0.2f, 0.2f, 0.2f, 1});
        ui.DrawFilled(bar, nullptr, glm::vec4(1), c.fill);
        const Bitmap image = Draw(nullptr, &ui);
        const int x0 = Px(bar.x), y0 = Px(bar.y), x1 = Px(bar.x + bar.width),
                  y1 = Px(bar.y + bar.height);
        const int white = CountPixels(image, x0, y0, x1, y1, White);
        const int total = (x1 - x0) * (y1 - y0);
        // For the bar the tolerance of 0.02 is 132 of its 6600 pixels, room for the edge of the
        // fill.
        EXPECT_NEAR(static_cast<float>(white) / total, c.share, 0.02f);
        EXPECT_EQ(CountPixels(image, 0, 0, kSize.x, kSize.y, White), white) << "fill spills out";
        const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        if (c.leftHalf) {
            // The half's count equals the whole bar's count, so the right half holds no white.
            // Together with the share this fixes both the amount and the side.
            EXPECT_EQ(CountPixels(image, x0, y0, xm, y1, White), white);
        }
        if (c.topRight) {
            EXPECT_EQ(CountPixels(image, xm, y0, x1, ym, White), white);
        }
    }
}

TEST_F(InterfaceRenderTest, SliderShowsValueOfMaximum) {
    UiCanvas& ui = Canvas();
    SliderStyle style;
    style.background = {0, 0, 0, 1};
    style.fill = glm::vec4(1);
    // 30 of 120 is a quarter: about 1600 of the 6400 pixels in the 320 x 20 bar should be white.
    ui.DrawSlider({0, 0, 1280, 80}, 30.0f, 120.0f, style);
    const Bitmap image = Draw(nullptr, &ui);
    const int white = CountPixels(image, 0, 0, kSize.x, Px(80), White);
    EXPECT_NEAR(static_cast<float>(white) / (kSize.x * Px(80)), 0.25f, 0.01f);
}

TEST_F(InterfaceRenderTest, ImagesKeepTheirOrientationAndTint) {
    Bitmap picture;
    picture.width = 2;
    picture.height = 2;
    // Rows run from the top: red and green, then blue and white. Four different texels show up a
    // flip along either axis.
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureOptions nearest;
    // Without filtering, each texel stays a solid quarter of the target, so the samples below read
    // pure colours.
    nearest.linear = false;
    nearest.mipmaps = false;
    const Texture texture = Texture::FromImage(picture, nearest);
    UiCanvas& ui = Canvas();
    ui.DrawImage({0, 0, 1280, 720}, &texture, glm::vec4(1));
    // Drawn second, so it covers a corner of the red texel. The UV rectangle starts at (0.5, 0.5)
    // and picks the top-right texel, so v grows upwards; green times the 0.5 tint gives the {0,
    // 0.5, 0} expected below.
    ui.DrawImage({0, 0, 64, 64}, &texture, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
    const Bitmap image = Draw(nullptr, &ui);
    EXPECT_TRUE(Near(image.Pixel(kSize.x / 4, kSize.y / 4), {1, 0, 0}));
    EXPECT_TRUE(Near(image.Pixel(kSize.x * 3 / 4, kSize.y / 4), {0, 1, 0}));
    EXPECT_TRUE(Near(image.Pixel(kSize.x / 4, kSize.y * 3 / 4), {0, 0, 1}));
    EXPECT_TRUE(Near(image.Pixel(kSize.x * 3 / 4, kSize.y * 3 / 4), {1, 1, 1}));
    // The small tinted copy shows only the top-right texel (a UV sub-rectangle).
    EXPECT_TRUE(Near(image.Pixel(Px(32), Px(32)), {0, 0.5f, 0}, 2));
}

TEST_F(InterfaceRenderTest, InterfaceDrawsOverTheScene) {
    DrawList scene;
    scene.environment.skyColor = {0.2f, 0.4f, 0.8f};
    UiCanvas& ui = Canvas();
    // Covers the left 160 pixels. Blended at one half over the sky it gives 0.5 + 0.1 = 0.6 red,
    // 0.5 + 0.2 = 0.7 green and 0 + 0.4 = 0.4 blue.
    ui.DrawRect({0, 0, 640, 720}, {1, 1, 0, 0.5f});
    const Bitmap image = Draw(&scene, &ui);
    // Half-transparent yellow over the sky on the left, plain sky on the right.
    EXPECT_TRUE(Near(image.Pixel(10, 90), {0.6f, 0.7f, 0.4f}, 3));
    EXPECT_TRUE(Near(image.Pixel(kSize.x - 10, 90), scene.environment.skyColor, 1));
}

}  // namespace
}  // namespace ss::test
