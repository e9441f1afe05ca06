// The rendering components as content and scripts see them, without a GL
// context: what they register while live, which camera is the main one,
// what the light and fog settings give the frame, and the content checks.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/key_binding.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/render/components/render_settings.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

// Builds scenes in an Engine without drawing and checks what their rendering components put into
// the RenderRegistry. Objects are first made in a pending scene, where nothing registers; Go hands
// that scene to the engine, and from then on scene() returns the active one. The engine is
// declared before the pending scene because the scene is created from it and has to be destroyed
// first. The last two tests take the other way in: they write JSON to a temporary content root and
// load it through the scene manager.
struct Live {
    Engine engine;
    std::unique_ptr<Scene> pending = engine.NewScene("Render");
    Scene& scene() { return pending ? *pending : engine.activeScene(); }
    void Go() { engine.ActivateScene(std::move(pending)); }
    RenderRegistry& registry() { return RenderRegistry::Of(engine); }
};

TEST(RenderComponents, RenderersAreListedOnlyWhileLiveAndStaticChangesAreCounted) {
    Live s;
    GameObject& house = s.scene().CreateObject("House");
    MeshRenderer& wall = house.AddComponent<MeshRenderer>();
    // Set while the object is still dormant, so the renderer already counts as static when it goes
    // live.
    wall.isStatic = true;
    GameObject& robot = s.scene().CreateObject("Robot");
    MeshRenderer& body = robot.AddComponent<MeshRenderer>();
    // Dormant objects draw nothing.
    EXPECT_EQ(RenderRegistry::Find(s.engine), nullptr);
    // The scene is moved as a pointer, so the references to its objects and components taken above
    // still hold afterwards.
    s.Go();
    RenderRegistry& reg = s.registry();
    // The sizes are fatal checks because the next lines index into both lists.
    ASSERT_EQ(reg.staticRenderers().size(), 1u);
    ASSERT_EQ(reg.dynamicRenderers().size(), 1u);
    EXPECT_EQ(reg.staticRenderers()[0], &wall);
    EXPECT_EQ(reg.dynamicRenderers()[0], &body);

    // A dynamic renderer coming and going leaves the batches alone.
    const uint64_t version = reg.staticVersion();
    robot.SetActive(false);
    EXPECT_TRUE(reg.dynamicRenderers().empty());
    robot.SetActive(true);
    // The version tells a user of the static batches when to rebuild them. If moving robots
    // changed it, the batches would be rebuilt for nothing.
    EXPECT_EQ(reg.staticVersion(), version);

    // A static one changes them, both ways.
    wall.SetEnabled(false);
    EXPECT_TRUE(reg.staticRenderers().empty());
    // Checked as greater, not as one more: the contract is that the number grows, not by how much.
    EXPECT_GT(reg.staticVersion(), version);
    const uint64_t afterRemove = reg.staticVersion();
    wall.SetEnabled(true);
    EXPECT_GT(reg.staticVersion(), afterRemove);

    // Destruction takes them off the lists at the end of the frame.
    s.engine.Destroy(house);
    s.engine.Destroy(robot);
    // Destroy leaves the removal to the frame, so the lists are checked after one has run.
    // DestroyImmediate, used for the spawned copies below, needs no frame.
    s.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(reg.staticRenderers().empty());
    EXPECT_TRUE(reg.dynamicRenderers().empty());
}

TEST(RenderComponents, ASceneSwitchReplacesTheListsAndKeptObjectsStay) {
    Live s;
    GameObject& kept = s.scene().CreateObject("Kept");
    kept.AddComponent<MeshRenderer>();
    s.scene().CreateObject("Old").AddComponent<MeshRenderer>().isStatic = true;
    s.Go();
    s.engine.KeepAcrossLoads(kept);
    const uint64_t before = s.registry().staticVersion();

    std::unique_ptr<Scene> next = s.engine.NewScene("Next");
    MeshRenderer& fresh = next->CreateObject("New").AddComponent<MeshRenderer>();
    fresh.isStatic = true;
    s.engine.ActivateScene(std::move(next));

    RenderRegistry& reg = s.registry();
    ASSERT_EQ(reg.staticRenderers().size(), 1u);
    EXPECT_EQ(reg.staticRenderers()[0], &fresh);
    EXPECT_GT(reg.staticVersion(), before);
    ASSERT_EQ(reg.dynamicRenderers().size(), 1u);
    EXPECT_EQ(&reg.dynamicRenderers()[0]->gameObject(), &kept);
}

TEST(RenderComponents, SpawnedCopiesRegisterThemselves) {
    Live s;
    GameObject& tmpl = s.scene().CreateTemplate("Crate");
    tmpl.AddComponent<MeshRenderer>().mesh = "Sphere";
    s.Go();
    // Templates never wake, so they are not drawn.
    EXPECT_EQ(RenderRegistry::Find(s.engine), nullptr);
    // The copies are listed straight away, with no frame in between.
    GameObject& a = s.engine.Instantiate(tmpl);
    GameObject& b = s.engine.Instantiate(tmpl);
    RenderRegistry& reg = s.registry();
    ASSERT_EQ(reg.dynamicRenderers().size(), 2u);
    EXPECT_NE(reg.dynamicRenderers()[0], reg.dynamicRenderers()[1]);
    // The mesh name was set on the template, so this also shows that a copy takes over the field
    // and resolves it to a shape.
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->shape(), PrimitiveShape::Sphere);
    // The reference a must not be used after this. The remaining entry has to be b's renderer,
    // which shows that the right one was taken off.
    s.engine.DestroyImmediate(a);
    ASSERT_EQ(reg.dynamicRenderers().size(), 1u);
    EXPECT_EQ(reg.dynamicRenderers()[0], b.GetComponent<MeshRenderer>());
}

TEST(RenderComponents, TheMainCameraIsTheTaggedOneElseTheFirstLive) {
    Live s;
    // Created before the tagged camera, so picking by order alone would choose this one and fail
    // the first check.
    GameObject& first = s.scene().CreateObject("First");
    CameraComponent& a = first.AddComponent<CameraComponent>();
    GameObject& tagged = s.scene().CreateObject("Main");
    tagged.SetTag("MainCamera");
    CameraComponent& b = tagged.AddComponent<CameraComponent>();
    s.Go();
    RenderRegistry& reg = s.registry();
    EXPECT_EQ(reg.MainCamera(), &b);
    // The drive camera taking over: the tagged one switched off.
    tagged.SetActive(false);
    EXPECT_EQ(reg.MainCamera(), &a);
    a.SetEnabled(false);
    // Switching off the component counts just as switching off the object does. With no live
    // camera the answer is null, so callers have to handle that.
    EXPECT_EQ(reg.MainCamera(), nullptr);
    tagged.SetActive(true);
    EXPECT_EQ(reg.MainCamera(), &b);
}

TEST(RenderComponents, CameraLightAndFogDescribeTheFrame) {
    Live s;
    GameObject& cam = s.scene().CreateObject("Camera");
    cam.transform().SetPosition({1, 8, -14});
    // A positive X angle pitches down: forward becomes (0, -sin 30, cos 30), or about (0, -0.5,
    // 0.866).
    cam.transform().SetLocalEulerAngles({30, 0, 0});
    CameraComponent& camera = cam.AddComponent<CameraComponent>();
    camera.fieldOfView = 50;
    camera.farClipPlane = 400;
    GameObject& sun = s.scene().CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({90, 0, 0});  // straight down
    Light& light = sun.AddComponent<Light>();
    light.intensity = 0.8f;
    light.ambient = {0.2f, 0.3f, 0.4f, 1};
    RenderSettings& air = cam.AddComponent<RenderSettings>();
    air.fog = true;
    air.fogMode = RenderSettings::FogMode::ExponentialSquared;
    air.fogDensity = 0.02f;
    s.Go();

    const Camera view = camera.View();
    EXPECT_NEAR(view.position.y, 8.0f, 1e-5f);
    // Pitched 30 degrees down while looking along +Z.
    EXPECT_NEAR(view.forward.y, -0.5f, 1e-4f);
    EXPECT_GT(view.forward.z, 0.8f);
    EXPECT_EQ(view.fieldOfView, 50.0f);
    EXPECT_EQ(view.farPlane, 400.0f);

    // Both components write into the same environment, each filling in its own part: the light its
    // direction, intensity and ambient colour, the settings the fog.
    Environment env;
    light.Apply(env);
    air.Apply(env);
    EXPECT_NEAR(env.light.direction.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(env.light.intensity, 0.8f);
    EXPECT_EQ(env.ambient, glm::vec3(0.2f, 0.3f, 0.4f));
    // The component has its own FogMode, separate from the one the renderer uses, so Apply has to
    // translate between them. A mode added to one needs its counterpart in the other.
    EXPECT_EQ(env.fog.mode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(env.fog.density, 0.02f);
    air.fog = false;
    // Applied to the environment that already holds fog, so switching it off has to overwrite the
    // old mode; leaving the field untouched would keep the fog.
    air.Apply(env);
    EXPECT_EQ(env.fog.mode, FogMode::Off);
}

TEST(RenderComponents, TheModelMatrixAppliesPoseThenOffsetThenSize) {
    Live s;
    GameObject& g = s.scene().CreateObject("Tower");
    g.transform().SetPosition({10, 0, 5});
    g.transform().SetLocalEulerAngles({0, 90, 0});
    MeshRenderer& r = g.AddComponent<MeshRenderer>();
    r.size = {2, 10, 4};
    r.offset = {0, 5, 1};
    s.Go();
    // Step by step: the corner times the size is (1, 5, 2), plus the offset is (1, 10, 3), the
    // turn gives (3, 10, -1) and the position makes it (13, 10, 4). The offset is in object units
    // and is not scaled by the size; otherwise its 5 would count as 50.
    const glm::mat4 m = r.ModelMatrix();
    // The box's top-front corner in its own frame: (0.5, 0.5, 0.5) of the
    // unit box, sized, offset, then turned 90 degrees about Y and moved.
    const glm::vec3 p = glm::vec3(m * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(p.x, 10.0f + 3.0f, 1e-4f);  // local z 1 + 2 turns into +x
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f - 1.0f, 1e-4f);  // local x 1 turns into -z
}

TEST(RenderComponents, KeyNamesMatchInAnyLetterCase) {
    KeyBinding b;
    b.key = "escape";
    EXPECT_TRUE(b.Matches("Escape"));
    // The whole name has to match, so a name that is merely a beginning of the key is refused.
    EXPECT_FALSE(b.Matches("Escap"));
    b.key = "1";
    EXPECT_TRUE(b.Matches("1"));
    EXPECT_FALSE(b.Matches("2"));
    b.key = "";
    EXPECT_FALSE(b.Matches(""));
}

// The component is a JSON object pasted into a scene, and the expected text is a fragment of the
// message, so the rest of the wording can change freely.
struct BadContent {
    const char* component;
    const char* expected;
};

TEST(RenderComponents, ContentWithBadSettingsIsRefusedNamingThePlace) {
    // Each entry breaks one rule and leaves the other fields out, so the error can have just one
    // cause. The last one shows that a number is not taken as a boolean.
    const BadContent cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "'Teapot' is not a primitive"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView must be between 0 and 180"},
        {R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 2})", "clip planes"},
        {R"({"type": "Light", "shadowStrength": 2})", "shadowStrength must be between 0 and 1"},
        {R"({"type": "RenderSettings", "fogMode": 7})", "fogMode must be 0 (linear)"},
        {R"({"type": "RenderSettings", "fogStartDistance": 90, "fogEndDistance": 10})",
         "fogEndDistance must be more than fogStartDistance"},
        {R"({"type": "ParticleSystemRenderer", "size": 0})", "size must be more than 0"},
        {R"({"type": "KeyBinding", "key": "Hyper7"})", "'Hyper7' is not a key name"},
        {R"({"type": "KeyBinding"})", "a key name is needed"},
        {R"({"type": "MeshRenderer", "static": 1})", "expected true or false"},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.component);
        TempContent content;
        content.Write("build.json", R"({"scenes": ["S"]})");
        // The closing text ends the component list, the object, the object list and the root, in
        // that order, so each case fills exactly one component slot.
        content.Write("scenes/S.json",
                      std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                          c.component + "]}]}");
        // A new engine for each case, so the check for a missing registry cannot be affected by an
        // earlier scene.
        Engine engine;
        log::Capture quiet;
        // Setting the root succeeds even though the scene is bad: component settings are checked
        // when the scene is loaded, not here.
        ASSERT_TRUE(engine.scenes().SetContentRoot(content.root()));
        EXPECT_FALSE(engine.scenes().LoadSceneNow("S"));
        const std::string& error = engine.scenes().lastError();
        EXPECT_NE(error.find("scenes/S.json"), std::string::npos) << error;
        // Places are counted from zero, so this points at the first component of the first object.
        EXPECT_NE(error.find("/objects/0/components/0"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Nothing of the refused scene is live.
        EXPECT_EQ(RenderRegistry::Find(engine), nullptr);
    }
}

TEST(RenderComponents, GoodContentLoadsWithEveryField) {
    TempContent content;
    content.Write("build.json", R"({"scenes": ["S"]})");
    // Uses each of the six component types with their fields written out, so a key the loader does
    // not accept would make the load fail.
    content.Write("scenes/S.json", R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300,
         "backgroundColor": "#102030"},
        {"type": "RenderSettings", "fog": true, "fogMode": 1, "fogColor": "#808080",
         "fogStartDistance": 10, "fogEndDistance": 20, "fogDensity": 0.05}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [
        {"type": "Light", "color": "#FFEEDD", "intensity": 1.2, "ambient": "#334455",
         "shadows": false, "shadowStrength": 0.5, "shadowDistance": 60}]},
      {"name": "Block", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "size": [1, 2, 3], "offset": [0, 1, 0],
         "color": "#FF0000", "texture": "bricks", "uvScale": [2, 2], "emissive": "#200000",
         "castShadows": false, "receiveShadows": false, "static": true}]},
      {"name": "Sparks", "components": [
        {"type": "ParticleSystemRenderer", "size": 0.5, "endSize": 0.1, "startColor": "#FFFF00",
         "endColor": "#FF000000", "additive": false, "texture": "spark"}]},
      {"name": "Pause", "components": [{"type": "KeyBinding", "key": "Escape"}]}
    ]})");
    Engine engine;
    ASSERT_TRUE(engine.scenes().SetContentRoot(content.root()));
    // The scene is live as soon as this returns; the registry is read below without running a
    // frame.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("S")) << engine.scenes().lastError();
    RenderRegistry& reg = RenderRegistry::Of(engine);
    ASSERT_NE(reg.MainCamera(), nullptr);
    EXPECT_FLOAT_EQ(reg.MainCamera()->fieldOfView, 45.0f);
    // The renderer reaches this list through the "static" key in the content, which sets the
    // isStatic field.
    ASSERT_EQ(reg.staticRenderers().size(), 1u);
    const MeshRenderer& block = *reg.staticRenderers()[0];
    // The content writes "cylinder" in lower case while another test uses "Sphere", so mesh names
    // are matched without regard to case.
    EXPECT_EQ(block.shape(), PrimitiveShape::Cylinder);
    EXPECT_EQ(block.size, glm::vec3(1, 2, 3));
    EXPECT_FALSE(block.castShadows);
    // Texture scale belongs to the component, so it has to be carried over into the material that
    // describes its look.
    EXPECT_EQ(block.LookAsMaterial().uvScale, glm::vec2(2, 2));
    ASSERT_EQ(reg.lights().size(), 1u);
    EXPECT_FALSE(reg.lights()[0]->shadows);
    ASSERT_EQ(reg.settings().size(), 1u);
    // The content stores the fog mode as a number: 1 is exponential, and 0 is linear as the
    // refusal message above says. Reordering the modes would change the meaning of existing
    // scenes.
    EXPECT_EQ(reg.settings()[0]->fogMode, RenderSettings::FogMode::Exponential);
}

}  // namespace
}  // namespace ss::test
