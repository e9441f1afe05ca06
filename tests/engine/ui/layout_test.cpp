#include <gtest/gtest.h>

#include "engine/ui/ui_layout.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

struct BoxCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // canvas units, top-left origin, y down
};

// One box directly on a 1280 x 720 canvas.
TEST(UiLayoutTest, BoxesOnTheCanvasFollowAnchorsPivotPositionAndSize) {
    // The size is the anchored span plus sizeDelta. The pivot point lies at the pivot's fraction
    // of that span, moved by anchoredPosition. For "moved from a stretched anchor" the size is
    // 1280 - 100 by 720 - 100, or 1180 x 620, and the pivot is at (670, 330) with y up. The left
    // edge is then 670 - 590 = 80 and the top edge 330 + 310 = 640, which is 80 from the top. In
    // the last case a width of -10 empties the height of 20 as well.
    const BoxCase cases[] = {
        {"centred default",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {590, 310, 100, 100}},
        {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1260, 680}},
        {"pinned bottom left, y up", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 640, 50, 60}},
        {"pinned top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 10, 100, 50}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
        {"pivot at its top left corner",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {640, 360, 100, 50}},
        {"moved from a stretched anchor",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {30, -30},
         {-100, -100},
         {80, 80, 1180, 620}},
        {"negative size reads empty",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-10, 20},
         {640, 360, 0, 0}},
    };
    // Each case gets its own scene, so the box is the only child its canvas ever has.
    for (const BoxCase& c : cases) {
        UiScene ui;
        GameObject& canvas = ui.MakeCanvas("Canvas");
        GameObject& g = ui.scene().CreateObject("Box", &canvas.transform());
        RectTransform& box = g.AddComponent<RectTransform>();
        box.anchorMin = c.anchorMin;
        box.anchorMax = c.anchorMax;
        box.pivot = c.pivot;
        box.anchoredPosition = c.anchoredPosition;
        box.sizeDelta = c.sizeDelta;
        ui.Go();
        const Rect r = box.CanvasRect();
        EXPECT_TRUE(Near(r, c.expected)) << c.name << ": got " << Show(r);
    }
}

TEST(UiLayoutTest, ChildrenAreLaidOutInTheirParentAndScaledAboutItsPivot) {
    UiScene ui;
    GameObject& canvas = ui.MakeCanvas("Canvas");
    GameObject& panel = ui.Box("Panel", canvas, {100, 100, 400, 200});
    // The right half of the panel, 10 units in from its edges.
    GameObject& half = ui.scene().CreateObject("Half", &panel.transform());
    RectTransform& box = half.AddComponent<RectTransform>();
    box.anchorMin = {0.5f, 0.0f};
    box.anchorMax = {1.0f, 1.0f};
    // The half is 200 x 200 with its left edge at x 300. Taking 20 off each side length about the
    // centre leaves 180 x 180 at (310, 110).
    box.sizeDelta = {-20, -20};
    // An object without a layout box passes its parent's box on.
    GameObject& plain = ui.scene().CreateObject("Plain", &half.transform());
    GameObject& leaf = ui.scene().CreateObject("Leaf", &plain.transform());
    RectTransform& leafBox = leaf.AddComponent<RectTransform>();
    // Stretched with no inset, the leaf must match the box it is laid out in, which shows that the
    // plain object between changes nothing.
    leafBox.anchorMin = {0, 0};
    leafBox.anchorMax = {1, 1};
    leafBox.sizeDelta = {0, 0};
    ui.Go();

    EXPECT_TRUE(Near(box.CanvasRect(), {310, 110, 180, 180})) << Show(box.CanvasRect());
    EXPECT_TRUE(Near(leafBox.CanvasRect(), {310, 110, 180, 180})) << Show(leafBox.CanvasRect());
    EXPECT_EQ(box.size(), glm::vec2(180, 180));

    // Doubling the panel about its pivot (its top-left corner) doubles its
    // children's boxes away from that corner; their local sizes stay.
    panel.transform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(Near(panel.GetComponent<RectTransform>()->CanvasRect(), {100, 100, 800, 400}));
    // Distances from the corner (100, 100) double: 210 becomes 420 and 10 becomes 20, giving (520,
    // 120). The pivot is the centre of that box, (520 + 180, 120 + 180). No frame runs between the
    // scaling and these reads.
    EXPECT_TRUE(Near(box.CanvasRect(), {520, 120, 360, 360})) << Show(box.CanvasRect());
    EXPECT_EQ(box.size(), glm::vec2(180, 180));
    EXPECT_EQ(box.CanvasPivot(), glm::vec2(700, 300));
}

// A window size and match value, with the scale and canvas size they should give. The canvas size
// is the window divided by the scale.
struct ScreenCase {
    glm::vec2 pixels;
    float match;
    float scale;
    glm::vec2 size;
};

TEST(UiLayoutTest, OverlayCanvasesScaleTheReferenceResolutionToTheWindow) {
    // The reference is 1280 x 720. Match 0 takes the width ratio, 1 the height ratio, and values
    // between blend them as powers. At 1920 x 720 the ratios are 1.5 and 1, so match 0.5 gives the
    // square root of 1.5, about 1.22, and a canvas of about 1568 x 588.
    const ScreenCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f, {1280, 720}},
        {{2560, 1440}, 0.5f, 2.0f, {1280, 720}},
        {{1920, 720}, 0.0f, 1.5f, {1280, 480}},
        {{1920, 720}, 1.0f, 1.0f, {1920, 720}},
        {{1920, 720}, 0.5f, std::sqrt(1.5f), glm::vec2(1920, 720) / std::sqrt(1.5f)},
    };
    for (const ScreenCase& c : cases) {
        UiScene ui;
        GameObject& g = ui.MakeCanvas("Canvas");
        Canvas& canvas = *g.GetComponent<Canvas>();
        canvas.matchWidthOrHeight = c.match;
        GameObject& full = ui.scene().CreateObject("Full", &g.transform());
        RectTransform& box = full.AddComponent<RectTransform>();
        box.anchorMin = {0, 0};
        box.anchorMax = {1, 1};
        box.sizeDelta = {0, 0};
        ui.Go();
        // The window size is set after the scene has started, so the canvas has to follow a later
        // change.
        UiSystem::Of(ui.engine).SetScreenPixels(c.pixels);
        const std::string what = std::to_string(c.pixels.x) + "x" + std::to_string(c.pixels.y) +
                                 " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f) << what;
        EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f) << what;
        // A box over the whole canvas covers the whole window.
        EXPECT_TRUE(Near(box.PixelRect(), {0, 0, c.pixels.x, c.pixels.y}, 1e-2f))
            << what << ": " << Show(box.PixelRect());
    }
}

// Boxes anchored in the safe area: a stretched group is the window less its
// insets, a corner button inside it or pinned directly keeps clear of a
// cutout, a background without the flag still fills the window, taps find
// the buttons where they are drawn, and insets past the window leave a pixel
// rather than an inverted box.
TEST(UiLayoutTest, ASafeAreaGroupKeepsItsCornersClearOfTheInsets) {
    struct Case {
        glm::vec2 pixels;
        glm::vec4 insets;  // left, top, right, bottom
        Rect safe;         // pixels
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 0, 0}, {0, 0, 1280, 720}},
        {{2400, 1080}, {96, 0, 96, 40}, {96, 0, 2208, 1040}},
        {{854, 480}, {-5, 30, 0, 0}, {0, 30, 854, 450}},
        {{400, 300}, {300, 0, 300, 0}, {300, 0, 1, 300}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        GameObject& canvas = ui.MakeCanvas("Canvas");
        GameObject& back = ui.scene().CreateObject("Back", &canvas.transform());
        RectTransform& backBox = back.AddComponent<RectTransform>();
        backBox.anchorMin = {0, 0};
        backBox.anchorMax = {1, 1};
        backBox.sizeDelta = {0, 0};
        GameObject& group = ui.scene().CreateObject("Group", &canvas.transform());
        RectTransform& groupBox = group.AddComponent<RectTransform>();
        groupBox.safeAreaAnchors = true;
        groupBox.anchorMin = {0, 0};
        groupBox.anchorMax = {1, 1};
        groupBox.sizeDelta = {0, 0};
        GameObject& pause = ui.scene().CreateObject("Pause", &canvas.transform());
        RectTransform& pauseBox = pause.AddComponent<RectTransform>();
        pauseBox.safeAreaAnchors = true;
        pauseBox.anchorMin = pauseBox.anchorMax = pauseBox.pivot = {0, 1};
        pauseBox.sizeDelta = {0.5f, 0.5f};
        pause.AddComponent<Image>();
        GameObject& fire = ui.scene().CreateObject("Fire", &group.transform());
        RectTransform& fireBox = fire.AddComponent<RectTransform>();
        fireBox.anchorMin = fireBox.anchorMax = fireBox.pivot = {1, 0};
        fireBox.sizeDelta = {0.5f, 0.5f};  // canvas units; tiny, to sit in the corner
        fire.AddComponent<Image>();
        ui.Go();
        UiSystem& system = UiSystem::Of(ui.engine);
        system.SetScreenPixels(c.pixels);
        system.SetSafeAreaInsets(c.insets);
        const std::string what =
            std::to_string(int(c.pixels.x)) + "x" + std::to_string(int(c.pixels.y));
        EXPECT_TRUE(Near(system.safeAreaPixels(), c.safe, 1e-2f))
            << what << ": " << Show(system.safeAreaPixels());
        EXPECT_TRUE(Near(groupBox.PixelRect(), c.safe, 1e-2f))
            << what << ": " << Show(groupBox.PixelRect());
        EXPECT_TRUE(Near(backBox.PixelRect(), {0, 0, c.pixels.x, c.pixels.y}, 1e-2f)) << what;
        const Rect f = fireBox.PixelRect();
        EXPECT_NEAR(f.x + f.width, c.safe.x + c.safe.width, 1e-2f) << what;
        EXPECT_NEAR(f.y + f.height, c.safe.y + c.safe.height, 1e-2f) << what;
        EXPECT_EQ(system.pointer().Raycast({f.x + f.width / 2, f.y + f.height / 2}), &fire) << what;
        const Rect p = pauseBox.PixelRect();
        EXPECT_NEAR(p.x, c.safe.x, 1e-2f) << what;
        EXPECT_NEAR(p.y, c.safe.y, 1e-2f) << what;
        EXPECT_EQ(system.pointer().Raycast({p.x + p.width / 2, p.y + p.height / 2}), &pause)
            << what;
    }
}

TEST(UiLayoutTest, WorldSpaceCanvasesAreBoxesOfTheirOwnSize) {
    UiScene ui;
    GameObject& g = ui.MakeCanvas("HealthBar");
    // In this mode the canvas takes its size from its own sizeDelta, in its own units, and its
    // scale stays 1.
    g.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    g.GetComponent<RectTransform>()->sizeDelta = {2.0f, 0.25f};
    GameObject& fill = ui.scene().CreateObject("Fill", &g.transform());
    RectTransform& box = fill.AddComponent<RectTransform>();
    box.anchorMin = {0, 0};
    box.anchorMax = {0.5f, 1};
    box.sizeDelta = {0, 0};
    ui.Go();
    UiSystem::Of(ui.engine).SetScreenPixels({2560, 1440});  // no effect on world space
    const Canvas& canvas = *g.GetComponent<Canvas>();
    EXPECT_EQ(canvas.size(), glm::vec2(2.0f, 0.25f));
    EXPECT_EQ(canvas.scaleFactor(), 1.0f);
    UiLayout root = CanvasRootLayout(canvas);
    // The root box is centred on the canvas's own origin, so its lower left corner is at minus
    // half the size.
    EXPECT_EQ(root.min, glm::vec2(-1.0f, -0.125f));
    // The left half of the bar, measured from the canvas's top left corner and not from its
    // centre.
    EXPECT_TRUE(Near(box.CanvasRect(), {0, 0, 1.0f, 0.25f})) << Show(box.CanvasRect());
    glm::vec2 local;
    EXPECT_FALSE(box.PixelToLocal({10, 10}, local)) << "world-space canvases take no pointers";
}

TEST(UiLayoutTest, BoxesOutsideAnyCanvasHaveNoLayout) {
    UiScene ui;
    GameObject& g = ui.scene().CreateObject("Loose");
    RectTransform& box = g.AddComponent<RectTransform>();
    ui.Go();
    UiLayout l;
    // Layout reports the lack of a canvas through its result; CanvasRect and size have no such
    // result and read as zero.
    EXPECT_FALSE(box.Layout(l));
    EXPECT_TRUE(Near(box.CanvasRect(), {0, 0, 0, 0}));
    EXPECT_EQ(box.size(), glm::vec2(0.0f));
}

TEST(UiLayoutTest, PixelsConvertToLocalUnitsOfAScaledCanvas) {
    UiScene ui;
    GameObject& canvas = ui.MakeCanvas("Canvas");
    GameObject& pad = ui.Box("Pad", canvas, {100, 400, 200, 200});
    ui.Go();
    // Twice the reference on both axes, so the scale is 2 whatever the match value.
    UiSystem::Of(ui.engine).SetScreenPixels({2560, 1440});
    glm::vec2 local;
    ASSERT_TRUE(pad.GetComponent<RectTransform>()->PixelToLocal({400, 1000}, local));
    // Pixel (400, 1000) is canvas (200, 500): the pad's centre. The pad's
    // local units are those of its parent with y up, so the centre is at
    // (200, 720 - 500).
    UiLayout l;
    ASSERT_TRUE(pad.GetComponent<RectTransform>()->Layout(l));
    // Layout and PixelToLocal use the same local units, so the pad's centre can be compared
    // directly.
    EXPECT_EQ(local, (l.min + l.max) * 0.5f);
}

}  // namespace
}  // namespace ss::test
