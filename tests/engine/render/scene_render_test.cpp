// Draws small scenes offscreen and checks the pixels a player would see.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/render_fixture.h"
#include "engine/render/shader_sources.h"
#include "engine/render/static_batch.h"
#include "engine/render/texture.h"

namespace ss::test {
namespace {

// Each test fills the fixture's draw list with a few meshes, quads or particles, draws it
// offscreen and compares pixels or draw statistics with what the scene should give. Shapes are
// placed by a matrix that scales first and then moves, so the position is where the shape's origin
// ends up, unscaled. Pixels are read at the image centre or by projecting a world point through
// the plan of the frame just drawn, so drawing must come before such a lookup. Colours that depend
// on lighting are checked with loose bounds, while emissive, sky and fog colours are compared
// closely.
glm::mat4 At(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// Pixel (top-left origin) where a world point lands in the last frame.
glm::ivec2 ScreenOf(const Renderer& renderer, const glm::vec3& world) {
    // The plan belongs to the last frame the renderer drew, so a camera change only counts here
    // after another draw.
    const FramePlan& plan = renderer.plan();
    const glm::vec4 clip = plan.viewProjection * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // World up is positive y but pixel rows count down from the top, hence the minus on y. In a
    // 320 x 180 viewport, ndc (0, 0) gives pixel (160, 90) and ndc y = 1 gives row 0. An ndc x of
    // exactly 1 gives 320, one past the last column, so points should lie inside the view and in
    // front of the camera.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * plan.viewport.x),
            static_cast<int>((0.5f - ndc.y * 0.5f) * plan.viewport.y)};
}

class SceneRenderTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked again here before any mesh is uploaded.
        if (IsSkipped() || HasFatalFailure()) return;
        box_ = Mesh::Upload(primitives::Box());
        plane_ = Mesh::Upload(primitives::Plane(40.0f, 40.0f));
        list_.environment.skyColor = {0.2f, 0.4f, 0.8f};
        list_.environment.light.direction = {0.3f, -1.0f, 0.5f};
        // Shadows start off; tests that want a shadow pass turn them on themselves.
        list_.environment.light.shadows = false;
        list_.camera.position = {0, 1, -6};
        list_.camera.forward = {0, 0, 1};
    }
    void TearDown() override {
        // The meshes are emptied here because members are destroyed only after TearDown has
        // returned, when the base class has already taken down what it set up.
        box_ = Mesh();
        plane_ = Mesh();
        RenderTest::TearDown();
    }
    Bitmap DrawScene() { return Draw(&list_, nullptr); }
    // The image must come from the latest DrawScene, since the projection uses that frame's plan.
    // Depth is not considered: if something stands in front of the point, its colour is returned.
    glm::u8vec4 PixelAt(const Bitmap& image, const glm::vec3& world) {
        const glm::ivec2 p = ScreenOf(*renderer_, world);
        return image.Pixel(p.x, p.y);
    }

    Mesh box_, plane_;
    DrawList list_;
};

TEST_F(SceneRenderTest, RedBoxInTheMiddleIsRedUnderTheSky) {
    Material red;
    red.color = {1, 0, 0, 1};
    // The box is one unit wide around its origin, so scaled by 2 at y = 1 it spans y 0 to 2 and
    // its middle is level with the camera.
    list_.AddMesh(box_, red, At({0, 1, 0}, glm::vec3(2.0f)));
    const Bitmap image = DrawScene();
    const glm::u8vec4 centre = image.Pixel(kSize.x / 2, kSize.y / 2);
    EXPECT_GT(centre.x, 120) << "centre " << int(centre.x) << "," << int(centre.y);
    EXPECT_LT(centre.y, 20);
    EXPECT_LT(centre.z, 20);
    EXPECT_TRUE(Near(image.Pixel(kSize.x / 2, 1), list_.environment.skyColor, 1));
    EXPECT_TRUE(Near(image.Pixel(2, 2), list_.environment.skyColor, 1));
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 1);
    // Six faces of two triangles each; the sky adds nothing to either count.
    EXPECT_EQ(renderer_->stats().triangles, 12);
}

TEST_F(SceneRenderTest, OnlyOutwardFacesAreDrawn) {
    // A winding or handedness slip would show the plane from below, or the
    // inside of a box to a camera inside it.
    Material green;
    green.color = {0, 0, 0, 1};
    // A black base with green emission gives the same green from either side, so the lighting
    // cannot be what makes a face look missing.
    green.emissive = {0, 1, 0};
    struct Case {
        const char* name;
        const Mesh* mesh;
        glm::vec3 camera, forward;
        bool seen;
    };
    // The 0.01 keeps the vertical views from being exactly parallel to a vertical up vector, where
    // their cross product would be zero. Over the 5 units to the plane it moves the centre by only
    // 0.05.
    const Case cases[] = {
        {"plane from above", &plane_, {0, 5, 0}, {0.01f, -1, 0}, true},
        {"plane from below", &plane_, {0, -5, 0}, {0.01f, 1, 0}, false},
        {"box from outside", &box_, {0, 0, -5}, {0, 0, 1}, true},
        {"box from inside", &box_, {0, 0, 0}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the previous case's mesh would be drawn as well.
        list_.Clear();
        list_.camera.position = c.camera;
        list_.camera.forward = c.forward;
        // From inside the box the wall ahead is 0.5 away. With the near plane at 0.05 it is not
        // clipped, so seeing the sky there means the face itself was left out.
        list_.camera.nearPlane = 0.05f;
        list_.AddMesh(*c.mesh, green, glm::mat4(1.0f));
        const Bitmap image = DrawScene();
        const glm::u8vec4 centre = image.Pixel(kSize.x / 2, kSize.y / 2);
        if (c.seen) {
            EXPECT_TRUE(Near(centre, {0, 1, 0}, 2));
        } else
            EXPECT_TRUE(Near(centre, list_.environment.skyColor, 1));
    }
}

TEST_F(SceneRenderTest, EmissiveShinesWithoutLight) {
    Material glow;
    glow.color = {0.5f, 0.5f, 0.5f, 1};
    glow.emissive = {0.0f, 0.8f, 0.0f};
    // With both light and ambient at zero the grey base colour adds nothing, and only the emission
    // is left.
    list_.environment.light.intensity = 0.0f;
    list_.environment.ambient = glm::vec3(0.0f);
    list_.AddMesh(box_, glow, At({0, 1, 0}, glm::vec3(2.0f)));
    EXPECT_TRUE(Near(DrawScene().Pixel(kSize.x / 2, kSize.y / 2), {0, 0.8f, 0}, 2));
}

TEST_F(SceneRenderTest, BoxShadowDarkensTheGroundBelowIt) {
    Material ground, block;
    ground.color = {0.8f, 0.8f, 0.8f, 1};
    block.color = {0.2f, 0.2f, 0.9f, 1};
    // A reference into the draw list, so switching shadows in the loop below takes effect at the
    // next draw.
    DirectionalLight& light = list_.environment.light;
    light.direction = {0.0f, -1.0f, 0.05f};
    light.shadowStrength = 1.0f;
    list_.environment.ambient = glm::vec3(0.3f);
    list_.camera.position = {0, 8, -8};
    list_.camera.forward = glm::normalize(glm::vec3(0, -8, 8));
    list_.AddMesh(plane_, ground, glm::mat4(1.0f));
    list_.AddMesh(box_, block, At({0, 2, 0}, glm::vec3(2.0f, 1.0f, 2.0f)));

    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        light.shadows = shadows;
        const Bitmap image = DrawScene();
        // The block's underside is at y = 1.5. The line of sight to this point is down at about y
        // = 0.8 when it passes the block's front at z = -1, so the camera sees the ground beneath
        // it. The light's slight tilt shifts the shadow by only about 0.1.
        const glm::u8vec4 under = PixelAt(image, {0.0f, 0.0f, -0.2f});
        // The block ends at x = 1, so x = 4 is well outside its shadow.
        const glm::u8vec4 open = PixelAt(image, {4.0f, 0.0f, -0.2f});
        EXPECT_GT(open.x, 200);
        if (shadows) {
            EXPECT_LT(under.x, open.x / 2) << int(under.x) << " vs " << int(open.x);
            // Ground and block are each drawn once into the shadow map.
            EXPECT_EQ(renderer_->stats().shadowDrawCalls, 2);
        } else {
            EXPECT_NEAR(under.x, open.x, 3);
            EXPECT_EQ(renderer_->stats().shadowDrawCalls, 0);
        }
    }
}

TEST_F(SceneRenderTest, FogHidesDistantThings) {
    Material red;
    red.color = {1, 0, 0, 1};
    // Scaled by 20, the box has its front face at z = 30, which is 36 units from the camera at z =
    // -6.
    list_.AddMesh(box_, red, At({0, 1, 40}, glm::vec3(20.0f)));
    Fog& fog = list_.environment.fog;
    fog.color = {0.5f, 0.5f, 0.5f};
    struct Case {
        FogMode mode;
        float start, end, density;
        bool fogged;
    };
    // At distance 36, linear fog from 1 to 10 is complete and fog from 100 to 200 has not begun.
    // Exponential fog of density 1 leaves e^-36 of the box's colour, practically none, while
    // density 0.0001 leaves about 99.6 percent.
    const Case cases[] = {
        {FogMode::Off, 0, 0, 0, false},
        {FogMode::Linear, 1, 10, 0, true},
        {FogMode::Linear, 5, 5, 0, true},  // a wall of fog, not a division by zero
        {FogMode::Linear, 100, 200, 0, false},
        {FogMode::Exponential, 0, 0, 1.0f, true},
        {FogMode::ExponentialSquared, 0, 0, 1.0f, true},
        {FogMode::Exponential, 0, 0, 0.0001f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        fog.mode = c.mode;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = c.density;
        const glm::u8vec4 centre = DrawScene().Pixel(kSize.x / 2, kSize.y / 2);
        if (c.fogged) {
            EXPECT_TRUE(Near(centre, fog.color, 2)) << int(centre.x) << "," << int(centre.y);
        } else
            EXPECT_GT(centre.x, centre.y + 60);
    }
}

TEST_F(SceneRenderTest, TexturesKeepTheirOrientation) {
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    Bitmap picture;
    picture.width = 2;
    picture.height = 2;
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureOptions nearest;
    // Unfiltered texels stay flat blocks of colour, so a sample that lands a pixel off still reads
    // a pure colour.
    nearest.linear = false;
    nearest.mipmaps = false;
    const Texture texture = Texture::FromImage(picture, nearest);
    Material shown;
    shown.texture = &texture;
    list_.environment.light.intensity = 0.0f;
    // Full ambient and no directional light show the texture in its own colours.
    list_.environment.ambient = glm::vec3(1.0f);
    list_.camera.position = {0, 0, -3};
    list_.AddMesh(box_, shown, At({0, 0, 0}, glm::vec3(2.0f)));
    const Bitmap image = DrawScene();
    const float q = 0.5f;  // a quarter of the face
    // The face towards the camera lies at z = -1 and spans -1 to 1, so offsets of 0.5 hit the
    // middle of each texel. Looking along +Z, negative x is on the left.
    EXPECT_TRUE(Near(PixelAt(image, {-q, q, -1}), {1, 0, 0})) << "top-left";
    EXPECT_TRUE(Near(PixelAt(image, {q, q, -1}), {0, 1, 0})) << "top-right";
    EXPECT_TRUE(Near(PixelAt(image, {-q, -q, -1}), {0, 0, 1})) << "bottom-left";
    EXPECT_TRUE(Near(PixelAt(image, {q, -q, -1}), {1, 1, 1})) << "bottom-right";
}

TEST_F(SceneRenderTest, HundredBuildingsBatchedCostAHandfulOfDrawCalls) {
    Material concrete, glass, ground;
    concrete.color = {0.6f, 0.6f, 0.6f, 1};
    glass.color = {0.3f, 0.5f, 0.7f, 1};
    ground.color = {0.3f, 0.3f, 0.3f, 1};
    StaticBatchBuilder builder;
    const MeshData box = primitives::Box();
    for (int i = 0; i < 100; ++i) {
        // The integer division is intended: it makes rows of ten. For i = 23, x = 3 * 12 - 54 =
        // -18 and z = 2 * 12 + 10 = 34. Footprints of 8 at a spacing of 12 leave streets 4 wide.
        const float x = (i % 10) * 12.0f - 54.0f, z = (i / 10) * 12.0f + 10.0f;
        // Heights run from 8 to 27. Placing the centre at half the height stands each building on
        // the ground.
        const float h = 8.0f + (i * 7) % 20;
        // The builder is given pointers to the materials, so they are declared before it and
        // outlive the batch.
        builder.Add(box, At({x, h * 0.5f, z}, {8, h, 8}), i % 4 == 0 ? &glass : &concrete);
    }
    const StaticBatch district = builder.Build();
    list_.environment.light.shadows = true;
    list_.camera.position = {0, 30, -40};
    list_.camera.forward = glm::normalize(glm::vec3(0, -0.5f, 1));
    list_.AddMesh(plane_, ground, At({0, 0, 60}, glm::vec3(4.0f)));
    list_.AddBatch(district);
    const Bitmap image = DrawScene();
    const RenderStats& stats = renderer_->stats();
    // One call for the ground and one for each of the two building materials.
    EXPECT_EQ(stats.sceneDrawCalls, 3);
    EXPECT_LE(stats.shadowDrawCalls, 3);
    EXPECT_LE(stats.drawCalls, 6);
    // A hundred boxes of 12 triangles plus the ground's 2, counted once in the shadow pass and
    // once in the scene: 2404.
    EXPECT_EQ(stats.triangles, 2 * (100 * 12 + 2));
    // This is building i = 4: x = 4 * 12 - 54 = -6, z = 10, height 8 + 28 % 20 = 16. Its front
    // face is 4 nearer than its centre, and y = 4 is well below its roof.
    const glm::u8vec4 building = PixelAt(image, {-6.0f, 4.0f, 10.0f - 4.0f});
    EXPECT_FALSE(Near(building, list_.environment.skyColor, 10));
}

TEST_F(SceneRenderTest, CullingSkipsUnseenItemsAndSortsByMaterial) {
    Material a, b;
    list_.AddMesh(box_, a, At({-2, 1, 5}));
    list_.AddMesh(box_, b, At({0, 1, 5}));
    list_.AddMesh(box_, a, At({2, 1, 5}));
    list_.AddMesh(box_, b, At({0, 1, -50}));  // behind the camera
    DrawScene();
    const FramePlan& plan = renderer_->plan();
    EXPECT_EQ(plan.culled, 1);
    // Fatal on mismatch, because the next check indexes three items.
    ASSERT_EQ(plan.opaque.size(), 3u);
    // The visible boxes were added as a, b, a, an order in which no neighbours share a material.
    // Only sorting puts the two a boxes side by side.
    EXPECT_TRUE(plan.opaque[0].material == plan.opaque[1].material ||
                plan.opaque[1].material == plan.opaque[2].material);
    // Sorting does not merge: three visible boxes still cost three calls.
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 3);
    EXPECT_EQ(renderer_->stats().culledItems, 1);
}

TEST_F(SceneRenderTest, ParticlesFaceTheCameraAndBlend) {
    list_.environment.skyColor = glm::vec3(0.0f);
    ParticleSprite spark;
    spark.position = {0, 1, 0};
    spark.size = 3.0f;
    spark.color = {1, 0, 0, 1};
    spark.blend = ParticleBlend::Additive;
    list_.AddParticle(spark);
    spark.position = {0, 1, 2};
    spark.color = {0, 0, 1, 1};
    spark.blend = ParticleBlend::Alpha;
    list_.AddParticle(spark);
    ParticleSprite hidden = spark;
    hidden.position = {-20, 1, -20};  // behind the camera in both views
    list_.AddParticle(hidden);

    // Seen from the side too: a billboard never turns edge-on.
    for (glm::vec3 forward : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)}) {
        list_.camera.forward = forward;
        list_.camera.position = glm::vec3(0, 1, 0) - forward * 6.0f;
        const Bitmap image = DrawScene();
        const glm::u8vec4 centre = image.Pixel(kSize.x / 2, kSize.y / 2);
        // The sum serves both views. From the side, the blue sprite is centred 2 units away and
        // reaches only 1.5, so red alone covers the centre; along +Z the two overlap.
        EXPECT_GT(centre.x + centre.z, 200) << int(centre.x) << "," << int(centre.z);
        EXPECT_TRUE(Near(image.Pixel(2, 2), glm::vec3(0.0f), 1));
        EXPECT_EQ(renderer_->stats().particles, 2);
        // The two visible sprites blend differently, so they cannot share a draw call.
        EXPECT_EQ(renderer_->stats().effectDrawCalls, 2);
    }
    // Looking along +Z the red additive spark in front adds over the blue.
    list_.camera.forward = {0, 0, 1};
    list_.camera.position = {0, 1, -6};
    const glm::u8vec4 centre = DrawScene().Pixel(kSize.x / 2, kSize.y / 2);
    // The blue sprite is farther away and has to be drawn first. Blended last at full alpha, it
    // would cover the red.
    EXPECT_GT(centre.x, 200);
    EXPECT_GT(centre.z, 200);
}

TEST_F(SceneRenderTest, HealthBarFacesTheCameraAndHidesBehindWalls) {
    list_.environment.light.intensity = 0.0f;
    WorldQuad back;
    back.position = {0, 1, 0};
    back.size = {2.0f, 0.4f};
    back.color = {1, 0, 0, 1};
    // Same place and size as the back, so neither is nearer; the fill is added second to end up on
    // top.
    WorldQuad fill = back;
    fill.color = {0, 1, 0, 1};
    fill.fill.amount = 0.5f;
    list_.AddWorldQuad(back);
    list_.AddWorldQuad(fill);
    for (glm::vec3 forward : {glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1))}) {
        list_.camera.forward = forward;
        list_.camera.position = glm::vec3(0, 1, 0) - forward * 5.0f;
        const Bitmap image = DrawScene();
        const glm::vec3 right = list_.camera.Right();
        // The bar is 2 wide, so half a unit to either side is the middle of each half: the filled
        // left and the bare back on the right. Measuring along the camera's right vector keeps
        // both points on the bar as it turns with the view.
        EXPECT_TRUE(Near(PixelAt(image, back.position - right * 0.5f), {0, 1, 0}, 2));
        EXPECT_TRUE(Near(PixelAt(image, back.position + right * 0.5f), {1, 0, 0}, 2));
    }
    Material wall;
    wall.color = {0, 0, 0, 1};
    wall.emissive = {0, 0, 1};
    list_.camera.forward = {0, 0, 1};
    list_.camera.position = {0, 1, -5};
    // The wall stands between the camera at z = -5 and the bar at z = 0. It is added after the
    // quads, so it is depth that decides what shows.
    list_.AddMesh(box_, wall, At({0, 1, -2}, glm::vec3(3.0f, 3.0f, 0.2f)));
    EXPECT_TRUE(Near(DrawScene().Pixel(kSize.x / 2, kSize.y / 2), {0, 0, 1}, 2));
}

TEST_F(SceneRenderTest, ScreenshotSavesThePixelsAsPng) {
    Material red;
    red.color = {1, 0, 0, 1};
    list_.AddMesh(box_, red, At({0, 1, 0}, glm::vec3(2.0f)));
    const Bitmap shot = DrawScene();
    const std::string path = ::testing::TempDir() + "render_screenshot.png";
    std::string error;
    ASSERT_TRUE(SavePng(shot, path, &error)) << error;
    const std::optional<Bitmap> back = LoadImageFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, kSize.x);
    EXPECT_EQ(back->height, kSize.y);
    // PNG is lossless, so the bytes must match exactly.
    EXPECT_EQ(back->rgba, shot.rgba);
    EXPECT_FALSE(SavePng(Bitmap{}, path, &error));
    EXPECT_FALSE(SavePng(shot, "/nonexistent-folder/shot.png", &error));
    // No earlier call used this path, so finding it shows that the failed save wrote its own
    // message into the reused string.
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
    EXPECT_FALSE(LoadImageFile("/nonexistent-folder/none.png", &error));
    EXPECT_NE(error.find("none.png"), std::string::npos);
}

TEST_F(SceneRenderTest, ShadersAlsoBuildAsGlslEs300) {
    // The bodies are shared; only the header changes for phones. Desktop
    // drivers with ES3 compatibility can compile that variant too.
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this driver cannot compile GLSL ES 3.00";
    std::string error;
    RendererOptions options;
    options.dialect = ShaderDialect::Gles300;
    auto gles = Renderer::Create(options, &error);
    ASSERT_TRUE(gles) << error;
    Material red;
    red.color = {1, 0, 0, 1};
    list_.AddMesh(box_, red, At({0, 1, 0}, glm::vec3(2.0f)));
    // With shadows on, the shadow pass has to work in this dialect too.
    list_.environment.light.shadows = true;
    // DrawScene would use the fixture's own renderer, so this one is called directly on the shared
    // target.
    gles->Render(&list_, nullptr, &*target_);
    const Bitmap image = gles->ReadPixels(&*target_);
    EXPECT_GT(image.Pixel(kSize.x / 2, kSize.y / 2).x, 120);
}

TEST_F(SceneRenderTest, ShaderErrorsNameTheShaderAndStage) {
    std::string error;
    // The vertex source is a real one and only the fragment body calls an undeclared function, so
    // the message has to name the fragment stage.
    EXPECT_FALSE(ShaderProgram::Build("broken", ShaderDialect::Glsl330, shaders::kSpriteVertex,
                                      "void main() { undefined_call(); }", &error));
    EXPECT_NE(error.find("shader broken, fragment stage"), std::string::npos) << error;
}

}  // namespace
}  // namespace ss::test
