#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::Register();
        // Must be set before a Recorder is constructed, because the component copies this pointer
        // into its own journal member at that moment.
        Recorder::defaultJournal = &journal;
    }
    // The static outlives the fixture, so it must not keep pointing at this test's vector.
    void TearDown() override { Recorder::defaultJournal = nullptr; }
    // Deactivates before adding the component, since adding one to an active object wakes it at
    // once. The label is set after that wake, so an active object's first Awake and OnEnable are
    // logged as "r:..." and later entries carry the given label.
    Recorder& Make(const std::string& label, Transform* parent = nullptr, bool active = true) {
        GameObject& g = engine.activeScene().CreateObject(label, parent);
        if (!active) g.SetActive(false);
        Recorder& r = g.AddComponent<Recorder>();
        r.label = label;
        r.journal = &journal;
        return r;
    }
    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, WakeRunsOnCreationWhenActiveAndOnFirstActivationOtherwise) {
    GameObject& on = engine.activeScene().CreateObject("on");
    on.AddComponent<Recorder>();
    EXPECT_EQ(CountOf(journal, "r:Awake"), 1);

    journal.clear();
    GameObject& off = engine.activeScene().CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Recorder>().journal = &journal;
    EXPECT_TRUE(journal.empty()) << "an inactive object must not wake";
    // On, off, on: two activations give two OnEnable entries but a single Awake.
    off.SetActive(true);
    off.SetActive(false);
    off.SetActive(true);
    EXPECT_EQ(CountOf(journal, "r:Awake"), 1) << "wake runs once, on the first activation";
    EXPECT_EQ(CountOf(journal, "r:OnEnable"), 2);
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAlsoForCopiesSpawnedDuringAFrame) {
    struct Spawner : Behaviour {
        GameObject* templ = nullptr;
        GameObject* spawned = nullptr;
        void Update() override {
            // The guard limits this to one copy, so the second frame adds no further entries to
            // the journal.
            if (!spawned) spawned = &engine().Instantiate(*templ);
        }
    };
    RegisterType<Spawner, Behaviour>("LifecycleSpawner");
    GameObject& t = engine.activeScene().CreateTemplate("Copyable");
    Recorder& tr = t.AddComponent<Recorder>();
    // The label is a reflected field and reaches the copy before its Awake, hence "copy:Awake"
    // below rather than "r:Awake".
    tr.label = "copy";
    tr.journal = &journal;
    EXPECT_TRUE(journal.empty()) << "a template never wakes";

    Spawner& s = engine.activeScene().CreateObject("spawner").AddComponent<Spawner>();
    s.templ = &t;
    engine.Frame(kFrame);  // spawner starts and spawns during its Update
    ASSERT_NE(s.spawned, nullptr);
    // A copy made during Update wakes immediately, but its Start and first Update wait for the
    // next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy:Awake", "copy:OnEnable"}));
    engine.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"copy:Awake", "copy:OnEnable", "copy:Start",
                                                 "copy:Update"}));
}

TEST_F(Lifecycle, DeactivatingStopsFrameStepsAndRoutinesOfTheObjectAndItsActiveDescendants) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    // Inactive in its own right, so toggling the parent must not wake it, enable it or disable it.
    Recorder& hiddenChild = Make("h", &parent.transform(), false);
    int ticks = 0;
    struct Ticker {
        // Counts once when it first runs and once after each resume. It holds a reference to the
        // caller's counter, which must outlive the routine.
        static Routine Run(int& n) {
            for (;;) {
                ++n;
                co_await NextFrame();
            }
        }
    };
    child.StartCoroutine(Ticker::Run(ticks));
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    const int ticksBefore = ticks;
    journal.clear();

    parent.gameObject().SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}))
        << "the disable hook runs on the object and its active descendants only";
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
    // Deactivation leaves the component's counters alone, so the checks below compare against this
    // snapshot and not against zero.
    const int updates = child.updates;
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(child.updates, updates);
    EXPECT_EQ(ticks, ticksBefore) << "routines end when their object is deactivated";

    journal.clear();
    parent.gameObject().SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
    engine.Frame(kFrame);
    // Exactly one more update: the two frames spent inactive are not made up for.
    EXPECT_EQ(child.updates, updates + 1);
    EXPECT_EQ(ticks, ticksBefore) << "a routine ended by deactivation does not come back";
    EXPECT_EQ(CountOf(journal, "h:Awake"), 0);
    (void)hiddenChild;
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadEmptyAfterwards) {
    Recorder& r = Make("doomed");
    Recorder& child = Make("kid", &r.transform());
    Ref<GameObject> object = &r.gameObject();
    // Handles to the object, its component and a child's component are held together, to show that
    // one Destroy call empties them all.
    Ref<Recorder> component = &r;
    Ref<Recorder> childRef = &child;
    engine.Frame(kFrame);

    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // In later frames the handle reads empty, so the victim is not destroyed twice.
            if (!victim) return;
            engine().Destroy(*victim);
            // Read straight after Destroy, in the same Update: the handle still holds because
            // removal waits for the end of the frame.
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    RegisterType<Killer, Behaviour>("LifecycleKiller");
    Killer& k = engine.activeScene().CreateObject("killer").AddComponent<Killer>();
    k.victim = object;
    engine.Frame(kFrame);
    EXPECT_TRUE(k.sawAliveAfterDestroy) << "still there for the rest of the frame";
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(CountOf(journal, "doomed:OnDestroy"), 1);
    EXPECT_EQ(CountOf(journal, "kid:OnDestroy"), 1);
    EXPECT_EQ(engine.activeScene().Find("/doomed"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterADelayFollowsGameTime) {
    Recorder& r = Make("later");
    Ref<GameObject> object = &r.gameObject();
    engine.Destroy(r.gameObject(), 1.0f);
    // 55 frames of 1/60 s are about 0.92 s, just short of the 1 s delay.
    for (int i = 0; i < 55; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(object);
    engine.time().timeScale = 0.0f;
    // Two more seconds of frames pass, yet at scale 0 they add nothing to game time.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(object) << "time scale 0 freezes delayed destruction";
    engine.time().timeScale = 1.0f;
    // Game time now reaches 65/60, about 1.08 s, and passes the deadline.
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(object);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    Recorder& r = Make("host");
    Ref<Recorder> component = &r;
    // Passing the component rather than its object removes just that component, and this too is
    // checked only after a frame has run.
    engine.Destroy(r);
    engine.Frame(kFrame);
    EXPECT_FALSE(component);
    ASSERT_NE(engine.activeScene().Find("/host"), nullptr);
    EXPECT_EQ(engine.activeScene().Find("/host")->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, FindObjectsOfTypeSeesActiveLoadedObjectsInSceneOrder) {
    Make("a");
    Recorder& b = Make("b");
    Make("b1", &b.transform());
    Make("hidden", nullptr, false);
    std::vector<std::string> labels;
    for (Recorder* r : engine.FindObjectsOfType<Recorder>()) labels.push_back(r->label);
    // "hidden" is missing because it is inactive; the child "b1" follows its parent.
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b", "b1"}));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>()->label, "a");
}

TEST_F(Lifecycle, ObjectsKeptAliveSurviveASceneSwitchOthersEnd) {
    Recorder& keep = Make("keep");
    Recorder& drop = Make("drop");
    engine.KeepAcrossLoads(keep.gameObject());
    Ref<Recorder> keepRef = &keep, dropRef = &drop;
    engine.Frame(kFrame);
    journal.clear();

    auto next = engine.NewScene("Next", 1);
    GameObject& fresh = next->CreateObject("fresh");
    Recorder& f = fresh.AddComponent<Recorder>();
    f.label = "fresh";
    f.journal = &journal;
    EXPECT_TRUE(journal.empty()) << "objects of a scene still loading do not wake";
    engine.RequestSceneSwitch(std::move(next));
    engine.Frame(kFrame);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(CountOf(journal, "drop:OnDestroy"), 1);
    EXPECT_EQ(CountOf(journal, "fresh:Awake"), 1);
    EXPECT_EQ(engine.activeScene().name(), "Next");
    EXPECT_EQ(engine.FindObjectOfType<Recorder>()->label, "fresh");
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 2u) << "kept-alive objects stay findable";
}

TEST_F(Lifecycle, SpawnedCopyGetsPoseAndItsInnerReferencesPointInsideTheCopy) {
    Scene& scene = engine.activeScene();
    GameObject& outside = scene.CreateObject("outside");
    GameObject& t = scene.CreateTemplate("Enemy");
    GameObject& gun = scene.CreateTemplate("Gun", &t.transform());
    gun.transform().SetLocalPosition({0, 1, 0});
    Recorder& tr = t.AddComponent<Recorder>();
    tr.other = &gun;
    // One reference into the template and one out of it: the copy must redirect the first to its
    // own gun and keep the second.
    tr.others = {&gun.transform(), &outside.transform()};

    const glm::quat turn = EulerDegrees({0, 90, 0});
    GameObject& copy = engine.Instantiate(t, {5, 0, 0}, turn);
    Recorder* cr = copy.GetComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    // Stops the test here if the child is missing, since GetChild(0) is dereferenced next.
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copyGun = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(cr->other.get(), &copyGun);
    EXPECT_EQ(cr->others[0].get(), &copyGun.transform());
    EXPECT_EQ(cr->others[1].get(), &outside.transform()) << "outside references are kept";
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_NEAR(glm::distance(copy.transform().position(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    // The gun's offset (0, 1, 0) lies along the turning axis, so the 90 degree turn leaves it
    // alone and only the shift by 5 shows.
    EXPECT_NEAR(glm::distance(copyGun.transform().position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(copy.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(tr.other.get(), &gun) << "the template itself is untouched";
}

TEST_F(Lifecycle, BehaviourDisabledBeforeStartStartsWhenEnabled) {
    Recorder& r = Make("lazy");
    r.SetEnabled(false);
    engine.Frame(kFrame);
    EXPECT_EQ(CountOf(journal, "lazy:Start"), 0);
    r.SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(CountOf(journal, "lazy:Start"), 1);
    // Start and the first Update happen in the same frame, the one after enabling.
    EXPECT_EQ(r.updates, 1);
}

}  // namespace
}  // namespace ss::test
