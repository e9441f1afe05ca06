// The scene renderer on live scenes: what it puts in the frame (batches,
// meshes, particles, health bars, the interface) and the pixels that come
// out, drawn offscreen at 320 x 180 (run under xvfb-run -a).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/physics/particle_system.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/particle_system_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

bool Reddish(glm::u8vec4 p) {
    return p.r > 150 && p.g < 80 && p.b < 80;
}
bool Greenish(glm::u8vec4 p) {
    return p.g > 150 && p.r < 90 && p.b < 90;
}
bool Bluish(glm::u8vec4 p) {
    return p.b > 150 && p.r < 90 && p.g < 90;
}

class SceneRendererTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        content_.AddShippedFonts();
        assets_ = std::make_unique<SceneAssets>(content_.root());
        scene_ = std::make_unique<SceneRenderer>(engine_, *assets_);
        pending_ = engine_.NewScene("Test");
    }
    void TearDown() override {
        scene_.reset();
        assets_.reset();
        RenderTest::TearDown();
    }

    Scene& scene() { return pending_ ? *pending_ : engine_.activeScene(); }
    void Go() { engine_.ActivateScene(std::move(pending_)); }

    // A camera at z = -10 looking along +Z, with a sky of pure black so
    // anything drawn stands out, and light from behind it.
    CameraComponent& MakeCamera() {
        GameObject& g = scene().CreateObject("Camera");
        g.SetTag("MainCamera");
        g.transform().SetPosition({0, 0, -10});
        CameraComponent& c = g.AddComponent<CameraComponent>();
        c.backgroundColor = {0, 0, 0, 1};
        GameObject& sun = scene().CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({0, 0, 0});  // along +Z, onto the faces we see
        Light& l = sun.AddComponent<Light>();
        l.shadows = false;
        l.ambient = {0.3f, 0.3f, 0.3f, 1};
        return c;
    }
    MeshRenderer& MakeBox(const std::string& name, glm::vec3 at, glm::vec4 color,
                          bool isStatic = false, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& g = scene().CreateObject(name);
        g.transform().SetPosition(at);
        MeshRenderer& r = g.AddComponent<MeshRenderer>();
        r.color = color;
        r.emissive = color;  // full colour whatever the light
        r.isStatic = isStatic;
        r.size = size;
        return r;
    }
    GameObject& MakeCanvas(const std::string& name, int order = 0) {
        GameObject& g = scene().CreateObject(name);
        g.AddComponent<RectTransform>();
        g.AddComponent<ss::Canvas>().sortingOrder = order;
        return g;
    }
    // A box at `r` in 1280 x 720 canvas units (top-left origin) under `parent`.
    GameObject& Box(const std::string& name, GameObject& parent, Rect r) {
        GameObject& g = scene().CreateObject(name, &parent.transform());
        RectTransform& box = g.AddComponent<RectTransform>();
        box.anchorMin = box.anchorMax = {0, 1};
        box.pivot = {0, 1};
        box.anchoredPosition = {r.x, -r.y};
        box.sizeDelta = {r.width, r.height};
        return g;
    }
    Image& Paint(GameObject& g, glm::vec4 color) {
        Image& i = g.AddComponent<Image>();
        i.color = color;
        return i;
    }

    Bitmap Frame() {
        const bool camera = scene_->Describe(kSize, world_, ui_);
        renderer_->Render(camera ? &world_ : nullptr, &ui_, &*target_);
        return renderer_->ReadPixels(&*target_);
    }
    // Canvas units of the 1280 x 720 reference to target pixels (320 x 180).
    static glm::ivec2 Px(float x, float y) { return {int(x / 4.0f), int(y / 4.0f)}; }
    static glm::u8vec4 At(const Bitmap& b, float x, float y) {
        const glm::ivec2 p = Px(x, y);
        return b.Pixel(p.x, p.y);
    }

    TempContent content_;
    Engine engine_;
    std::unique_ptr<Scene> pending_;
    std::unique_ptr<SceneAssets> assets_;
    std::unique_ptr<SceneRenderer> scene_;
    DrawList world_;
    UiCanvas ui_;
};

TEST_F(SceneRendererTest, StaticRenderersMergeByLookAndRebuildOnlyWhenTheSetChanges) {
    MakeCamera();
    const glm::vec4 looks[] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.8f, 1}};
    std::vector<MeshRenderer*> houses;
    for (int i = 0; i < 100; ++i)
        houses.push_back(&MakeBox("House" + std::to_string(i),
                                  {(i % 10) * 3.0f - 13.5f, (i / 10) * 3.0f - 13.5f, 60.0f},
                                  looks[i % 3], true, glm::vec3(2.0f)));
    Go();
    Frame();
    EXPECT_EQ(scene_->stats().batchedRenderers, 100);
    EXPECT_EQ(scene_->stats().batchGroups, 3);
    EXPECT_EQ(scene_->stats().batchCasterGroups, 3);
    EXPECT_EQ(scene_->stats().batchBuilds, 1);
    EXPECT_EQ(scene_->stats().dynamicRenderers, 0);
    // A hundred buildings: one lit draw call per look.
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 3);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(scene_->stats().batchBuilds, 1) << "a steady frame rebuilds nothing";

    // A district switched off and on changes the set: rebuilt once each.
    for (int i = 0; i < 10; ++i) houses[i]->gameObject().SetActive(false);
    Frame();
    Frame();
    EXPECT_EQ(scene_->stats().batchBuilds, 2);
    EXPECT_EQ(scene_->stats().batchedRenderers, 90);
    // A static renderer that moves after it was batched stays where it was
    // batched: it is static.
    houses[50]->transform().SetPosition({100, 100, 100});
    Frame();
    EXPECT_EQ(scene_->stats().batchBuilds, 2);
}

TEST_F(SceneRendererTest, ABoxShowsWhereItIsAndGoesWhenSwitchedOff) {
    MakeCamera();
    MeshRenderer& box = MakeBox("Box", {0, 0, 0}, {1, 0, 0, 1});
    Go();
    Bitmap b = Frame();
    EXPECT_TRUE(Reddish(b.Pixel(160, 90))) << "centre";
    EXPECT_FALSE(Reddish(b.Pixel(20, 20))) << "corner";
    EXPECT_EQ(scene_->stats().dynamicRenderers, 1);

    // Dynamic renderers follow their object every frame.
    box.transform().SetPosition({-3, 0, 0});
    b = Frame();
    EXPECT_FALSE(Reddish(b.Pixel(160, 90)));
    EXPECT_GT(CountPixels(b, 0, 0, 160, 180, Reddish), 100);

    box.SetEnabled(false);
    b = Frame();
    EXPECT_EQ(CountPixels(b, 0, 0, 320, 180, Reddish), 0);
}

TEST_F(SceneRendererTest, TheTaggedCameraIsUsedAndNoCameraShowsOnlyTheInterface) {
    CameraComponent& main = MakeCamera();
    GameObject& other = scene().CreateObject("Other");
    other.transform().SetPosition({0, 0, 10});
    other.transform().SetLocalEulerAngles({0, 180, 0});  // looking back at the box
    other.AddComponent<CameraComponent>().backgroundColor = {0, 0, 1, 1};
    MakeBox("Box", {0, 0, 0}, {1, 0, 0, 1});
    GameObject& canvas = MakeCanvas("Canvas");
    Paint(Box("Panel", canvas, {0, 0, 200, 200}), {0, 1, 0, 1});
    Go();
    Bitmap b = Frame();
    EXPECT_NEAR(world_.camera.position.z, -10.0f, 1e-4f);
    EXPECT_TRUE(Near(b.Pixel(300, 10), {0, 0, 0})) << "the tagged camera's black sky";

    main.gameObject().SetActive(false);
    b = Frame();
    EXPECT_NEAR(world_.camera.position.z, 10.0f, 1e-4f);
    EXPECT_TRUE(Near(b.Pixel(300, 10), {0, 0, 1}));
    EXPECT_TRUE(Reddish(b.Pixel(160, 90)));

    other.SetActive(false);
    EXPECT_FALSE(scene_->Describe(kSize, world_, ui_));
    b = Frame();
    EXPECT_TRUE(Near(b.Pixel(300, 100), {0, 0, 0})) << "no camera: black";
    EXPECT_TRUE(Greenish(At(b, 100, 100))) << "the interface still shows";
}

TEST_F(SceneRendererTest, InterfaceDrawsInHierarchyAndSortOrderWithFillsAndText) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 5);
    // The higher canvas is made first: sort order, not creation, decides.
    Paint(Box("Top", high, {600, 300, 200, 200}), {0, 0, 1, 1});
    GameObject& parent = Box("Parent", low, {500, 200, 400, 400});
    Paint(parent, {1, 0, 0, 1});
    Paint(Box("Child", parent, {40, 40, 80, 80}), {0, 1, 0, 1});
    // A bar half filled from the left.
    Image& bar = Paint(Box("Bar", low, {0, 640, 400, 80}), {0, 1, 0, 1});
    bar.SetFillAmount(0.5f);
    // A radial cooldown a quarter swept clockwise from the top.
    Image& cooldown = Paint(Box("Cooldown", low, {1000, 0, 280, 280}), {0, 0, 1, 1});
    cooldown.fillMethod = Image::FillMethod::Radial360;
    cooldown.fillOrigin = 2;
    cooldown.SetFillAmount(0.25f);
    // A slider with no fill box of its own is drawn as a bar.
    GameObject& strength = Box("Strength", low, {0, 0, 400, 80});
    strength.AddComponent<Slider>().SetValue(0.25f);
    // A label.
    GameObject& label = Box("Label", low, {0, 300, 400, 120});
    Text& text = label.AddComponent<Text>();
    text.text = "STEEL";
    text.fontSize = 100;
    text.color = {1, 1, 1, 1};
    Go();
    const Bitmap b = Frame();

    EXPECT_TRUE(Reddish(At(b, 520, 220))) << "parent";
    EXPECT_TRUE(Greenish(At(b, 580, 280))) << "child over its parent";
    EXPECT_TRUE(Bluish(At(b, 700, 400))) << "the higher canvas over both";
    EXPECT_TRUE(Greenish(At(b, 100, 680))) << "filled half of the bar";
    EXPECT_FALSE(Greenish(At(b, 300, 680))) << "empty half of the bar";
    EXPECT_TRUE(Bluish(At(b, 1200, 60))) << "radial: the top-right quarter is swept";
    EXPECT_FALSE(Bluish(At(b, 1060, 60))) << "radial: the top-left is not";
    EXPECT_FALSE(Bluish(At(b, 1200, 220))) << "radial: the bottom-right is not";
    EXPECT_TRUE(Greenish(At(b, 40, 40))) << "slider value drawn from the left";
    EXPECT_FALSE(Greenish(At(b, 300, 40)));
    const int lit = CountPixels(b, 0, 300 / 4, 400 / 4, 420 / 4,
                                [](glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(lit, 60) << "the label's letters";
    // One draw call for the whole interface: plain colour and the font
    // share a run.
    EXPECT_EQ(renderer_->stats().interfaceDrawCalls, 1);
}

TEST_F(SceneRendererTest, EachCanvasKeepsItsOwnReferenceResolution) {
    GameObject& small = MakeCanvas("Small");
    // A 640 x 360 reference: its units are twice the size of the default's.
    small.GetComponent<ss::Canvas>()->referenceResolution = {640, 360};
    Paint(Box("Square", small, {0, 0, 100, 100}), {1, 0, 0, 1});
    Go();
    const Bitmap b = Frame();
    EXPECT_TRUE(Reddish(At(b, 190, 190)));
    EXPECT_FALSE(Reddish(At(b, 210, 210)));
}

TEST_F(SceneRendererTest, SpritesComeFromTheContentAndMissingOnesArePlainColour) {
    // Left half red, right half blue.
    Bitmap picture;
    picture.width = 8;
    picture.height = 8;
    picture.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &picture.rgba[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    std::filesystem::create_directories(content_.root() / "ui");
    std::string error;
    ASSERT_TRUE(SavePng(picture, (content_.root() / "ui" / "halves.png").string(), &error));
    EXPECT_EQ(assets_->Preload(), 1);

    GameObject& canvas = MakeCanvas("Canvas");
    Paint(Box("Shown", canvas, {0, 0, 400, 400}), {1, 1, 1, 1}).sprite = "halves";
    Paint(Box("Missing", canvas, {800, 0, 400, 400}), {0, 1, 0, 1}).sprite = "nowhere";
    Go();
    log::Capture capture;
    Bitmap b = Frame();
    b = Frame();
    EXPECT_TRUE(Reddish(At(b, 100, 200)));
    EXPECT_TRUE(Bluish(At(b, 300, 200)));
    EXPECT_TRUE(Greenish(At(b, 1000, 200)));
    EXPECT_EQ(capture.Count("ui/nowhere.png"), 1u) << "reported once, not every frame";
}

TEST_F(SceneRendererTest, HealthBarsFaceTheCameraAboveTheirObject) {
    MakeCamera();
    GameObject& soldier = scene().CreateObject("Soldier");
    soldier.transform().SetPosition({0, 0, 0});
    // Turned away: a world-space canvas still faces the camera.
    soldier.transform().SetLocalEulerAngles({0, 70, 0});
    GameObject& bar = scene().CreateObject("Bar", &soldier.transform());
    bar.transform().SetLocalPosition({0, 2, 0});
    bar.transform().SetLocalScale(glm::vec3(0.04f));  // 100 units: 4 m
    bar.AddComponent<RectTransform>().sizeDelta = {100, 20};
    bar.AddComponent<ss::Canvas>().renderMode = ss::Canvas::RenderMode::WorldSpace;
    GameObject& back = scene().CreateObject("Back", &bar.transform());
    RectTransform& backBox = back.AddComponent<RectTransform>();
    backBox.anchorMin = {0, 0};
    backBox.anchorMax = {1, 1};
    backBox.sizeDelta = {0, 0};
    Paint(back, {1, 0, 0, 1});
    GameObject& fill = scene().CreateObject("Fill", &bar.transform());
    RectTransform& fillBox = fill.AddComponent<RectTransform>();
    fillBox.anchorMin = {0, 0};
    fillBox.anchorMax = {1, 1};
    fillBox.sizeDelta = {0, 0};
    Paint(fill, {0, 1, 0, 1}).SetFillAmount(0.5f);
    Go();
    const Bitmap b = Frame();
    ASSERT_EQ(world_.worldQuads().size(), 2u);
    // 4 m wide at 10 m: the bar spans about a third of the picture's width,
    // centred, above the middle; left half green, right half red.
    int greens = 0, reds = 0;
    for (int x = 0; x < 320; ++x) {
        const glm::u8vec4 p = b.Pixel(x, 55);
        if (Greenish(p)) {
            ++greens;
            EXPECT_LT(x, 162);
        }
        if (Reddish(p)) {
            ++reds;
            EXPECT_GT(x, 158);
        }
    }
    EXPECT_GT(greens, 25);
    EXPECT_GT(reds, 25);
    EXPECT_NEAR(greens, reds, 6);
}

TEST_F(SceneRendererTest, ParticlesAreDrawnWithTheirRenderersLook) {
    MakeCamera();
    GameObject& fire = scene().CreateObject("Fire");
    ParticleSystem& ps = fire.AddComponent<ParticleSystem>();
    ps.emissionRate = 0.0f;  // only what Emit asks for
    ps.startSpeed = 0.0f;
    ps.collides = false;
    ParticleSystemRenderer& look = fire.AddComponent<ParticleSystemRenderer>();
    look.size = 3.0f;
    look.startColor = {0, 1, 0, 1};
    look.endColor = {0, 1, 0, 1};
    look.additive = false;
    Go();
    ps.Emit(5);
    const Bitmap b = Frame();
    ASSERT_EQ(world_.particles().size(), 5u);
    EXPECT_EQ(world_.particles()[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(world_.particles()[0].size, 3.0f);
    EXPECT_TRUE(Greenish(b.Pixel(160, 90)));
    // Without a renderer the particles get the default look.
    fire.GetComponent<ParticleSystemRenderer>()->SetEnabled(false);
    Frame();
    ASSERT_EQ(world_.particles().size(), 5u);
    EXPECT_EQ(world_.particles()[0].color, ParticleLook{}.startColor);
}

}  // namespace
}  // namespace ss::test
