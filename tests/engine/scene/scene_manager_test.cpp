#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts a background load from a routine and waits for it, as the menus do.
class FxLoader : public Behaviour {
  public:
    void Start() override { StartCoroutine(Load()); }
    Routine Load() {
        // The scene name is read when the routine runs, so a test must set it after AddComponent
        // and before the first frame. The handle is kept in a member because the wait condition
        // reads it through this.
        load = engine().scenes().LoadSceneAsync(scene);
        co_await WaitUntil([this] { return load->isDone(); });
        // Runs after the switch, so the object must outlive its old scene. A name stored here is
        // also the signal that ends the waiting test's loop.
        arrivedIn = engine().activeScene().name();
    }
    std::string scene;
    std::shared_ptr<AsyncLoad> load;
    std::string arrivedIn;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterContentFixtures();
        RegisterType<FxLoader, Behaviour>("FxLoader");
        // The journal is static and would otherwise still hold entries from tests run earlier in
        // the same process.
        FxProbe::Journal().clear();
    }
    // A content folder with the fixture's Start scene and a generated scene
    // "Big" of `count` objects under one root.
    void UseGenerated(int count) {
        content = std::make_unique<TempContent>();
        content->Write("build.json", R"({"scenes": ["Start", "Big", "Broken"]})");
        content->Write("scenes/Start.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "FxKeeper"}, {"type": "FxProbe", "label": "keeper"}]},
            {"name": "Splash", "components": [{"type": "FxProbe", "label": "splash"}]}]})");
        std::string big = R"({"objects": [{"name": "Root", "children": [)";
        // The comma goes before each object except the first, so the array stays valid JSON. With
        // a count of 2 this gives N0 and N1 with counts 0 and 1, and both targets lead through the
        // parent to N0, which makes N0 refer to itself.
        for (int i = 0; i < count; ++i)
            big += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) +
                   R"(", "components": [{"type": "FxProbe", "count": )" + std::to_string(i) +
                   R"(, "target": "../N0"}]})";
        big += "]}]}";
        content->Write("scenes/Big.json", big);
        // The scene is in the build list but names a class that is not registered, so its load
        // passes the name lookup and fails on the content.
        content->Write("scenes/Broken.json",
                       R"({"objects": [{"components": [{"type": "Nope"}]}]})");
        ASSERT_TRUE(engine.scenes().SetContentRoot(content->root()));
    }
    Engine engine;
    std::unique_ptr<TempContent> content;
};

TEST_F(SceneManagerTest, LoadAtOnceSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.scenes().SetContentRoot(FixtureContent("basic")));
    EXPECT_EQ(engine.scenes().sceneCountInBuildSettings(), 3);
    // LoadSceneNow has switched by the time it returns, which is why no frame is run before the
    // checks.
    ASSERT_TRUE(engine.scenes().LoadSceneNow(0));
    EXPECT_EQ(engine.activeScene().name(), "Start");
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);

    ASSERT_TRUE(engine.scenes().LoadScene("Quiet"));
    EXPECT_EQ(engine.activeScene().name(), "Start") << "the switch waits for the frame's end";
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "Quiet");
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);

    ASSERT_TRUE(engine.scenes().LoadScene(1));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "Arena");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndTheOldSceneEnds) {
    ASSERT_TRUE(engine.scenes().SetContentRoot(FixtureContent("basic")));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    // FxKeeper's Awake has already moved its object out of the Start scene, so it is found in the
    // persistent one.
    ASSERT_NE(engine.persistentScene().Find("/Keeper"), nullptr);
    FxProbe::Journal().clear();

    ASSERT_TRUE(engine.scenes().LoadSceneNow("Quiet"));
    // The exact list fixes the order: the old scene's objects are destroyed before the new scene's
    // objects wake. It also shows that the kept object was neither destroyed nor woken a second
    // time, as there is no "keeper" entry.
    EXPECT_EQ(FxProbe::Journal(), (std::vector<std::string>{"splash:OnDestroy", "room:Awake"}));
    GameObject* keeper = engine.persistentScene().Find("/Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->activeInHierarchy());
    EXPECT_EQ(engine.FindObjectsOfType<FxProbe>().size(), 2u) << "room and keeper";
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    EXPECT_EQ(engine.FindObjectsOfType<FxKeeper>().size(), 2u)
        << "loading the opening scene again makes a second keeper, as the platform does";
}

TEST_F(SceneManagerTest, AFailedLoadChangesNothing) {
    ASSERT_TRUE(engine.scenes().SetContentRoot(FixtureContent("basic")));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Quiet"));
    log::Capture capture;
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    // The list has three scenes at positions 0 to 2, so 7 is past the end and -1 below is before
    // the start.
    EXPECT_FALSE(engine.scenes().LoadScene(7));
    EXPECT_FALSE(engine.scenes().LoadSceneNow(-1));
    EXPECT_TRUE(
        capture.Contains("cannot load scene 'Nowhere': it is not in the build list (Start, "
                         "Arena, Quiet)"));
    EXPECT_TRUE(capture.Contains("cannot load build position 7: the build list has 3 scenes"));
    EXPECT_FALSE(engine.scenes().lastError().empty());
    // LoadScene switches at the end of a frame, so a refused request that was still queued would
    // show up only after this.
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "Quiet");
    EXPECT_NE(engine.activeScene().Find("/Room"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadBuildsOverFramesWithRisingProgressThenSwitches) {
    UseGenerated(400);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    // The smallest budget: each frame builds one slice of the scene.
    engine.scenes().SetBuildBudget(std::chrono::nanoseconds(1));
    std::shared_ptr<AsyncLoad> load = engine.scenes().LoadSceneAsync("Big");
    ASSERT_TRUE(load);
    EXPECT_EQ(load->sceneName(), "Big");
    EXPECT_FALSE(load->isDone());

    float last = load->progress();
    EXPECT_EQ(last, 0.0f);
    // However long the worker takes to read the file: no cap on the frames
    // spent waiting for it (a cap is a deadline in disguise, and a worker
    // starved on a loaded machine misses it; a hang is the test's timeout).
    // Once read, the smallest budget builds a fixed slice a frame, so the
    // building frames are counted and capped.
    int framesBuilding = 0;
    int framesAfterRead = 0;
    while (!load->isDone()) {
        EXPECT_EQ(engine.activeScene().name(), "Start") << "no switch before the load is done";
        engine.Frame(kFrame);
        EXPECT_GE(load->progress(), last);
        EXPECT_LE(load->progress(), 1.0f);
        if (load->progress() > last && load->progress() < 0.9f) ++framesBuilding;
        last = load->progress();
        if (last < 0.3f) {
            std::this_thread::yield();
        } else {
            ASSERT_LT(++framesAfterRead, 100000) << "the build stopped making progress";
        }
    }
    EXPECT_FALSE(load->failed()) << load->error();
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "Big") << "switched in the frame it completed";
    EXPECT_GT(framesBuilding, 10) << "the objects were built over many frames";
    GameObject* last399 = engine.activeScene().Find("/Root/N399");
    ASSERT_NE(last399, nullptr);
    EXPECT_EQ(last399->GetComponent<FxProbe>()->count, 399);
    EXPECT_EQ(last399->GetComponent<FxProbe>()->target.get(),
              engine.activeScene().Find("/Root/N0"));
    EXPECT_NE(engine.persistentScene().Find("/Keeper"), nullptr);
    EXPECT_FALSE(engine.scenes().loading());
}

TEST_F(SceneManagerTest, RepeatableLoadsTakeTheSameFramesEveryRun) {
    UseGenerated(400);
    // Starts from the Start scene on each call and counts the frames until the load is done. There
    // is no yield in the loop, because the count must not depend on how fast the worker thread
    // runs.
    auto framesToLoad = [&] {
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Start"));
        engine.scenes().SetRepeatableLoads(100);
        auto load = engine.scenes().LoadSceneAsync("Big");
        int frames = 0;
        while (!load->isDone() && frames < 1000) {
            engine.Frame(kFrame);
            ++frames;
        }
        EXPECT_FALSE(load->failed()) << load->error();
        return frames;
    };
    // The 1202 steps fill 12 frames of 100 and leave 2 for a thirteenth; the switch is the
    // fourteenth.
    const int first = framesToLoad();
    // 401 objects, 400 references and 401 checks at 100 a frame, then the
    // switch in a frame of its own.
    EXPECT_EQ(first, 14);
    EXPECT_EQ(framesToLoad(), first);
}

TEST_F(SceneManagerTest, ARoutineWaitingForABackgroundLoadCompletesAtTimeScaleZero) {
    UseGenerated(50);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    GameObject& holder = engine.activeScene().CreateObject("Loader");
    engine.KeepAcrossLoads(holder);
    FxLoader& loader = holder.AddComponent<FxLoader>();
    loader.scene = "Big";
    engine.time().timeScale = 0.0f;
    // Each frame end waits for the worker instead of racing it: the frames
    // are the same on a loaded machine.
    engine.scenes().SetRepeatableLoads(100);
    for (int frame = 0; frame < 100 && loader.arrivedIn.empty(); ++frame) engine.Frame(kFrame);
    EXPECT_EQ(loader.arrivedIn, "Big");
    EXPECT_EQ(engine.time().time, 0.0) << "no game time passed";
}

TEST_F(SceneManagerTest, AFailedBackgroundLoadReportsAndKeepsTheScene) {
    UseGenerated(1);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    log::Capture capture;
    std::shared_ptr<AsyncLoad> broken = engine.scenes().LoadSceneAsync("Broken");
    std::shared_ptr<AsyncLoad> unknown = engine.scenes().LoadSceneAsync("Unknown");
    EXPECT_TRUE(unknown->isDone()) << "a name not in the build list fails at once";
    EXPECT_TRUE(unknown->failed());
    // The frame end waits for the worker, so the refusal comes at the first.
    engine.scenes().SetRepeatableLoads(100);
    engine.Frame(kFrame);
    ASSERT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(broken->error().find("unknown class 'Nope'"), std::string::npos) << broken->error();
    EXPECT_TRUE(capture.Contains("cannot load scene 'Broken'"));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "Start");
    EXPECT_NE(engine.activeScene().Find("/Splash"), nullptr);
}

TEST_F(SceneManagerTest, LoadsFinishInTheOrderTheyStarted) {
    UseGenerated(30);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
    auto first = engine.scenes().LoadSceneAsync("Big");
    auto second = engine.scenes().LoadSceneAsync(0);
    std::vector<std::string> seen;
    // Each frame end waits for the worker in front instead of racing it.
    engine.scenes().SetRepeatableLoads(10);
    for (int frame = 0; frame < 1000 && !second->isDone(); ++frame) {
        engine.Frame(kFrame);
        if (seen.empty() || seen.back() != engine.activeScene().name())
            seen.push_back(engine.activeScene().name());
    }
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(seen, (std::vector<std::string>{"Start", "Big", "Start"}));
}

TEST_F(SceneManagerTest, AnEngineGoingAwayMidLoadWaitsForItsWorker) {
    // Uses an engine of its own so that it can be destroyed in the middle of a load. The content
    // folder outlives that engine, so the files are still there while the worker finishes.
    auto engine2 = std::make_unique<Engine>();
    TempContent c;
    c.Write("build.json", R"({"scenes": ["S"]})");
    c.Write("scenes/S.json", R"({"objects": [{"name": "A"}]})");
    ASSERT_TRUE(engine2->scenes().SetContentRoot(c.root()));
    auto load = engine2->scenes().LoadSceneAsync("S");
    engine2.reset();
    EXPECT_FALSE(load->isDone()) << "the handle outlives the engine and never completes";
}

}  // namespace
}  // namespace ss::test
