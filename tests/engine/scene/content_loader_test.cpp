/*
 * Loads scenes from one fixture folder and checks the objects built from them: poses, field
 * values, references, template instances and wake order. SetUp registers the fixture classes
 * before anything is read and loads the build list; the Load helper then finds a scene there by
 * name and returns it dormant. Only activation by the engine wakes it. Wake calls are read from a
 * journal that all FxProbe objects share across tests, which is why it is cleared before each one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/log.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

class ContentLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterContentFixtures();
        FxProbe::Journal().clear();
        files = ContentFiles(FixtureContent("basic"));
        ASSERT_TRUE(list.Load(files, errors)) << errors.Summary("build list");
    }
    // errors also holds what the build list and earlier loads of the same test reported, so an
    // empty list here means that nothing has gone wrong so far.
    std::unique_ptr<Scene> Load(const std::string& name) {
        const BuildEntry* e = list.Find(name);
        EXPECT_NE(e, nullptr);
        auto scene = LoadSceneContent(engine, files, *e, errors);
        EXPECT_TRUE(errors.empty()) << errors.Summary(name);
        return scene;
    }
    // Returns a reference to the scene's own component and not a copy, because some tests compare
    // its address with a resolved reference.
    template <class T>
    static T& Get(const Scene& s, const std::string& path) {
        GameObject* g = s.Find(path);
        EXPECT_NE(g, nullptr) << path;
        T* c = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Scenes are locals of the test bodies, so they are destroyed before the fixture and its
    // engine.
    Engine engine;
    ContentFiles files;
    BuildList list;
    ContentErrors errors;
};

// Allows 0.0001 per component, since values that went through a rotation carry rounding error.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(ContentLoader, BuildListGivesPositionsAndFiles) {
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.At(0)->name, "Start");
    EXPECT_EQ(list.At(0)->file, "scenes/Start.json");
    EXPECT_EQ(list.Find("Quiet")->file, "scenes/quiet_room.json");
    EXPECT_EQ(list.Find("Quiet")->index, 2);
    // Three entries take positions 0 to 2, so 3 is the first one past the end. Both kinds of
    // lookup answer a miss with null.
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.Find("Nowhere"), nullptr);
}

TEST_F(ContentLoader, BuildsObjectsDormantWithTheirPoseTagsAndFlags) {
    auto scene = Load("Arena");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Arena");
    EXPECT_EQ(scene->buildIndex(), 1);
    EXPECT_TRUE(FxProbe::Journal().empty()) << "nothing wakes before the scene is activated";

    GameObject* arena = scene->Find("/Arena");
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->tag(), "Level");
    EXPECT_TRUE(Near(arena->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(arena->transform().localScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(arena->transform().forward(), {1, 0, 0}))
        << "90 degrees about Y turns +Z to +X";
    EXPECT_FALSE(scene->Find("/Arena/Goal")->activeSelf());
    EXPECT_EQ(scene->Find("/Arena/Spawns/B")->tag(), "Untagged");
    // Roots in file order, templates apart from them.
    ASSERT_EQ(scene->roots().size(), 4u);
    EXPECT_EQ(scene->roots()[3]->gameObject().name(), "Lone");
    EXPECT_NE(scene->FindTemplate("Bullet"), nullptr);
    EXPECT_NE(scene->FindTemplate("Squad"), nullptr) << "included templates are the scene's too";
    EXPECT_TRUE(scene->FindTemplate("Elite")->isTemplate());
}

TEST_F(ContentLoader, SetsFieldsOfEveryKind) {
    auto scene = Load("Arena");
    ASSERT_TRUE(scene);
    FxProbe& m = Get<FxProbe>(*scene, "/Manager");
    EXPECT_EQ(m.count, 7);
    EXPECT_FLOAT_EQ(m.speed, 2.5f);
    EXPECT_TRUE(m.flag);
    EXPECT_EQ(m.label, "manager");
    EXPECT_EQ(m.size, glm::vec2(4, 3));
    EXPECT_EQ(m.offset, glm::vec3(1, 2, 3));
    EXPECT_NEAR(m.colour.r, 1.0f, 1e-6);
    // An eight-bit alpha of 128 becomes 128 / 255, about 0.502 and not exactly one half.
    EXPECT_NEAR(m.colour.a, 128.0f / 255.0f, 1e-6);
    // Checks what the rotation does, not its four numbers, as a quaternion and its negative are
    // the same turn. Here +X must land on +Y.
    EXPECT_TRUE(Near(m.turn * glm::vec3(1, 0, 0), {0, 1, 0}));
    EXPECT_EQ(m.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.words, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ContentLoader, ResolvesReferencesOfEveryForm) {
    auto scene = Load("Arena");
    ASSERT_TRUE(scene);
    FxProbe& m = Get<FxProbe>(*scene, "/Manager");
    EXPECT_EQ(m.target.get(), scene->Find("/Arena/Spawns/B"));
    EXPECT_EQ(m.point.get(), &scene->Find("/Arena")->transform()) << ":Transform";
    EXPECT_EQ(m.peer.get(), &Get<FxProbe>(*scene, "/Squad/Right")) << "object to its component";
    ASSERT_EQ(m.items.size(), 3u);
    EXPECT_EQ(m.items[0].get(), scene->Find("/Arena/Spawns/A"));
    // A null entry keeps its place, so the reference after it stays at index 2.
    EXPECT_EQ(m.items[1].get(), nullptr);
    EXPECT_EQ(m.items[2].get(), scene->FindTemplate("Bullet"));

    FxProbe& a = Get<FxProbe>(*scene, "/Arena/Spawns/A");
    // From /Arena/Spawns/A one step up reaches /Arena/Spawns, where B is, and two steps reach
    // /Arena, where Goal is.
    EXPECT_EQ(a.target.get(), scene->Find("/Arena/Spawns/B")) << "../ sibling";
    EXPECT_EQ(a.point.get(), &scene->Find("/Arena/Goal")->transform()) << "../../";

    FxNeedy& n = Get<FxNeedy>(*scene, "/Manager");
    EXPECT_EQ(n.must.get(), scene->Find("/Manager")) << "'.' is the object itself";
    ASSERT_EQ(n.all.size(), 2u);
    EXPECT_EQ(n.all[1].get(), scene->Find("/Arena/Goal"));
}

TEST_F(ContentLoader, TemplateInstancesApplyOverridesAndNestedTemplates) {
    auto scene = Load("Arena");
    ASSERT_TRUE(scene);
    // Squad nests Soldier and Elite (a variant of Soldier).
    FxProbe& left = Get<FxProbe>(*scene, "/Squad/Left");
    EXPECT_EQ(left.label, "left") << "overridden field";
    EXPECT_EQ(left.count, 10) << "fields the override does not list stay the template's";
    EXPECT_EQ(scene->Find("/Squad/Left")->tag(), "Enemy");
    EXPECT_TRUE(Near(scene->Find("/Squad/Left")->transform().localPosition(), {-2, 0, 0}));
    EXPECT_TRUE(Near(scene->Find("/Squad/Left/Gun")->transform().localPosition(), {0, 2, 0}))
        << "a child matched by name is merged";
    ASSERT_NE(scene->Find("/Squad/Left/Gun/Muzzle"), nullptr) << "and keeps its own children";
    EXPECT_NE(scene->Find("/Squad/Medic"), nullptr) << "an unmatched child is added";
    EXPECT_EQ(left.point.get(), &scene->Find("/Squad/Left/Gun/Muzzle")->transform())
        << "relative references inside a template stay inside the instance";
    EXPECT_EQ(left.target.get(), scene->Find("/Arena/Goal")) << "absolute ones lead into the scene";

    FxProbe& right = Get<FxProbe>(*scene, "/Squad/Right");
    EXPECT_EQ(right.count, 30);
    EXPECT_EQ(right.label, "soldier");
    EXPECT_EQ(right.point.get(), &scene->Find("/Squad/Right/Gun/Muzzle")->transform());
    // Only direct children count; Muzzle hangs below Gun.
    EXPECT_EQ(scene->Find("/Squad/Right")->transform().childCount(), 2) << "Body, Gun";

    GameObject* lone = scene->Find("/Lone");
    ASSERT_TRUE(lone);
    EXPECT_FALSE(lone->activeSelf());
    std::vector<FxProbe*> probes;
    lone->GetComponents(probes);
    ASSERT_EQ(probes.size(), 2u) << "the first entry overrides, the second adds";
    EXPECT_EQ(probes[0]->label, "lone");
    EXPECT_EQ(probes[0]->count, 10);
    EXPECT_EQ(probes[1]->label, "lone2");
    // Zero, not the 10 of the first component, shows that the added one takes nothing from the
    // template's.
    EXPECT_EQ(probes[1]->count, 0);
    // Building instances with overrides must leave the template's own component as it was.
    EXPECT_EQ(scene->FindTemplate("Elite")->GetComponent<FxProbe>()->label, "soldier");
}

TEST_F(ContentLoader, ActivationWakesInSceneOrderAndSpawnedCopiesRepointInsideReferences) {
    auto scene = Load("Arena");
    ASSERT_TRUE(scene);
    // The move empties the local pointer; from here on the scene is reached through
    // engine.activeScene().
    engine.ActivateScene(std::move(scene));
    // The entries follow the scene's order: spawn point A, /Manager, then Left and Right of the
    // squad. Right still has its template's label, "soldier". No "lone" appears, because /Lone is
    // inactive.
    EXPECT_EQ(FxProbe::Journal(),
              (std::vector<std::string>{"a:Awake", "manager:Awake", "left:Awake", "soldier:Awake"}))
        << "templates and inactive objects do not wake";

    GameObject& copy = engine.Instantiate(*engine.activeScene().FindTemplate("Bullet"));
    FxProbe* p = copy.GetComponent<FxProbe>();
    ASSERT_TRUE(p);
    ASSERT_NE(copy.transform().Find("Trail"), nullptr);
    // A reference still pointing at the template's Trail would not be null, so the address is
    // compared with the copy's own child.
    EXPECT_EQ(p->point.get(), copy.transform().Find("Trail"));
}

TEST_F(ContentLoader, LoadingTheSameSceneTwiceMakesIndependentObjects) {
    // Both scenes stay alive together, so different addresses mean different objects and not
    // memory used again.
    auto first = Load("Quiet");
    auto second = Load("Quiet");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Find("/Room"), second->Find("/Room"));
    EXPECT_EQ(first->objectCount(), 1u);
}

}  // namespace
}  // namespace ss::test
