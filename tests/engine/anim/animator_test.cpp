#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/content_loader.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

// Writes down every event it receives, with the frame it came in.
class EventProbe : public Behaviour {
  public:
    static void Reflect(TypeBuilder<EventProbe>& t) {
        t.Op("Ping", &EventProbe::Ping).Op("Note", &EventProbe::Note).Op("Quit", &EventProbe::Quit);
    }
    void Ping() { heard.push_back("Ping@" + std::to_string(time().frameCount)); }
    void Note(int n) {
        heard.push_back("Note" + std::to_string(n) + "@" + std::to_string(time().frameCount));
    }
    void Quit() {
        heard.push_back("Quit");
        gameObject().SetActive(false);
    }
    std::vector<std::string> heard;
};

// Takes the root movement instead of the animator.
class MoveTaker : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MoveTaker>&) {}
    void OnAnimatorMove() override {
        if (auto* a = gameObject().GetComponent<Animator>()) taken += a->deltaPosition();
    }
    glm::vec3 taken{0.0f};
};

void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterContentFixtures();
    RegisterType<EventProbe, Behaviour>("EventProbe");
    RegisterType<MoveTaker, Behaviour>("MoveTaker");
}

// A scene with one figure "F" (children Body/Arm, Light) playing `controller`.
std::string Scene(const std::string& animations, const std::string& extraComponents = "") {
    return R"({"animations": )" + animations + R"(,
  "objects": [{"name": "F", "components": [{"type": "Animator", "controller": "C"},
      {"type": "EventProbe"})" +
           extraComponents + R"(],
    "children": [{"name": "Body", "children": [{"name": "Arm", "position": [1, 0, 0]}]},
                 {"name": "Light"}]}]})";
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterOnce(); }
    // Loads and starts the scene; false (with the errors kept) if it is refused.
    bool Start(const std::string& sceneText) {
        content.Write("scenes/S.json", sceneText);
        ContentFiles files(content.root());
        auto scene = LoadSceneContent(engine, files, {"S", "scenes/S.json", 0}, errors);
        if (!scene) return false;
        engine.ActivateScene(std::move(scene));
        engine.RunPendingStarts();
        figure = engine.activeScene().Find("F");
        anim = figure->GetComponent<Animator>();
        probe = figure->GetComponent<EventProbe>();
        return true;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Transform& Part(const char* path) { return *figure->transform().Find(path); }

    TempContent content;
    Engine engine;
    ContentErrors errors;
    GameObject* figure = nullptr;
    Animator* anim = nullptr;
    EventProbe* probe = nullptr;
};

// One state playing clip "A" of 0.2 s (four frames of 0.05 s per pass).
std::string OneClip(const std::string& events, bool loop) {
    return R"({"C": {"clips": {"A": {"length": 0.2, "events": )" + events +
           R"(}}, "layers": [{"states": {"S": {"clip": "A", "loop": )" + (loop ? "true" : "false") +
           "}}}]}}";
}

struct EventCase {
    const char* what;
    std::string events;
    bool loop;
    int frames;
    float dt;
    std::vector<std::string> heard;
};

TEST_F(AnimatorTest, ClipEventsFireOncePerPass) {
    const std::vector<EventCase> cases = {
        {"an event at 0 fires on entry and at each new pass",
         R"([{"time": 0, "call": "Ping"}])",
         true,
         8,
         0.05f,
         {"Ping@1", "Ping@4", "Ping@8"}},
        {"an event at 0 of a clip that does not loop fires once",
         R"([{"time": 0, "call": "Ping"}])",
         false,
         8,
         0.05f,
         {"Ping@1"}},
        {"an event at the end of a clip that does not loop fires once, when it ends",
         R"([{"time": 0.2, "call": "Ping"}])",
         false,
         10,
         0.05f,
         {"Ping@4"}},
        {"an event at the end of a loop fires at the end of every pass",
         R"([{"time": 0.2, "call": "Ping"}])",
         true,
         8,
         0.05f,
         {"Ping@4", "Ping@8"}},
        {"a frame that steps over several events fires them all, in clip order",
         R"([{"time": 0.15, "call": "Note", "arg": 3}, {"time": 0.05, "call": "Note", "arg": 1},
             {"time": 0.1, "call": "Note", "arg": 2}])",
         false,
         2,
         0.2f,
         {"Note1@1", "Note2@1", "Note3@1"}},
        {"a frame that crosses the loop's seam fires the end of one pass and the start of the next",
         R"([{"time": 0.19, "call": "Note", "arg": 9}, {"time": 0.01, "call": "Note", "arg": 1}])",
         true,
         3,
         0.15f,
         {"Note1@1", "Note9@2", "Note1@2", "Note9@3", "Note1@3"}},
        {"an event with an argument passes it",
         R"([{"time": 0.1, "call": "Note", "arg": 7}])",
         false,
         3,
         0.05f,
         {"Note7@2"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start(Scene(OneClip(c.events, c.loop)))) << errors.Summary("S");
        const uint64_t before = engine.time().frameCount;
        Frames(c.frames, c.dt);
        // Frame numbers counted from this case's first frame.
        std::vector<std::string> heard;
        for (const std::string& h : probe->heard) {
            const size_t at = h.find('@');
            heard.push_back(h.substr(0, at + 1) +
                            std::to_string(std::stoull(h.substr(at + 1)) - before));
        }
        EXPECT_EQ(heard, c.heard);
    }
}

// State A loops a 0.2 s clip with events in the middle and at the end; the
// trigger "Go" leaves for B with a 0.15 s cross-fade.
const char* kTwoStates = R"({"C": {
  "parameters": {"Go": "trigger", "Fast": "bool"},
  "clips": {
    "A": {"length": 0.2, "events": [{"time": 0.1, "call": "Note", "arg": 1},
                                    {"time": 0.2, "call": "Note", "arg": 2}]},
    "B": {"length": 0.2, "events": [{"time": 0, "call": "Note", "arg": 3}]}
  },
  "layers": [{"default": "A", "states": {"A": {"clip": "A", "loop": true}, "B": {"clip": "B"}},
              "transitions": [{"from": "A", "to": "B", "when": [["Go"]], "duration": 0.15},
                              {"from": "B", "to": "A", "exitTime": 1}]}]}})";

TEST_F(AnimatorTest, ATransitionMidClipFinishesThePassOnceAndNeverWraps) {
    ASSERT_TRUE(Start(Scene(kTwoStates))) << errors.Summary("S");
    Frames(3);  // A at 0.75: the middle event heard
    anim->SetTrigger("Go");
    Frames(4);  // the fade lasts three frames and crosses A's end
    const std::vector<std::string> heard = probe->heard;
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].substr(0, 6), "Note1@");
    // B's start at the trigger's frame, then A's end during the fade, once.
    EXPECT_EQ(heard[1].substr(0, 6), "Note3@");
    EXPECT_EQ(heard[2].substr(0, 6), "Note2@");
    EXPECT_EQ(anim->CurrentState(0), "B");
    EXPECT_FALSE(anim->GetTrigger("Go")) << "the transition consumes its trigger";
    Frames(2);  // B ends and goes back to A by exit time
    EXPECT_EQ(anim->CurrentState(0), "A");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesStatesTimesAndEvents) {
    ASSERT_TRUE(Start(Scene(kTwoStates))) << errors.Summary("S");
    Frames(1);
    const float t = anim->CurrentTime(0);
    engine.time().timeScale = 0.0f;
    anim->SetTrigger("Go");
    Frames(20);
    EXPECT_EQ(anim->CurrentState(0), "A");
    EXPECT_FLOAT_EQ(anim->CurrentTime(0), t);
    EXPECT_TRUE(anim->GetTrigger("Go"));
    EXPECT_TRUE(probe->heard.empty());
    engine.time().timeScale = 1.0f;
    Frames(1);
    EXPECT_EQ(anim->CurrentState(0), "B");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
    ASSERT_TRUE(Start(Scene(kTwoStates))) << errors.Summary("S");
    Frames(1);
    anim->SetEnabled(false);
    Frames(10);
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_EQ(AnimationSystem::Of(engine).liveCount(), 0u);
    anim->SetEnabled(true);
    anim->SetBool("Fast", true);
    Frames(1);
    EXPECT_NEAR(anim->CurrentTime(0), 0.25f, 1e-5f) << "back at the default state's start";
    EXPECT_TRUE(anim->GetBool("Fast")) << "parameters are kept";
    figure->SetActive(false);
    Frames(5);
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(AnimatorTest, AReceiverThatSwitchesTheObjectOffEndsTheFramesEvents) {
    ASSERT_TRUE(Start(Scene(
        OneClip(R"([{"time": 0.05, "call": "Quit"}, {"time": 0.1, "call": "Ping"}])", false))))
        << errors.Summary("S");
    Frames(1, 0.15f);
    EXPECT_EQ(probe->heard, std::vector<std::string>({"Quit", "Ping@1"}))
        << "events already due this frame still arrive";
    Frames(3);
    EXPECT_EQ(probe->heard.size(), 2u);
}

// The pose: clips on the base layer, a blend by "Forward", an override layer.
const char* kPose = R"({"C": {
  "parameters": {"Forward": "float"},
  "clips": {
    "Still": {"length": 1, "curves": [{"path": "Body/Arm", "rotation": [[0, 0, 0, 0]]},
                                      {"path": "Body", "position": [[0, 0, 0, 0]]}]},
    "Swing": {"length": 1, "curves": [{"path": "Body/Arm", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]},
                                      {"path": "Body", "position": [[0, 0, 0, 0], [1, 0, 2, 0]]},
                                      {"path": "Light", "active": [[0, true], [0.5, false]]}]},
    "Raise": {"length": 1, "curves": [{"path": "Body/Arm", "position": [[0, 1, 3, 0]]},
                                      {"color": [[0, "#FF0000"], [1, "#0000FF"]]}]}
  },
  "layers": [
    {"states": {"Move": {"blend": "Forward", "clips": [["Still", 0], ["Swing", 1]]}}},
    {"weight": 0.5, "states": {"Up": {"clip": "Raise"}}}
  ]}})";

struct PoseCase {
    const char* what;
    float forward;
    float seconds;
    float layerWeight;
    glm::vec3 bodyPosition;
    float armPitch;
    glm::vec3 armPosition;
    bool lightOn;
};

TEST_F(AnimatorTest, ClipsSampleBetweenKeysBlendByParameterAndLayersOverride) {
    const std::vector<PoseCase> cases = {
        {"past halfway through the swing, full forward",
         1.0f,
         0.6f,
         0.0f,
         {0, 1.2f, 0},
         54,
         {1, 0, 0},
         false},
        {"a quarter in, blended half and half",
         0.5f,
         0.25f,
         0.0f,
         {0, 0.25f, 0},
         11.25f,
         {1, 0, 0},
         true},
        {"an override layer at half weight moves the arm halfway",
         0.0f,
         0.5f,
         0.5f,
         {0, 0, 0},
         0,
         {1, 1.5f, 0},
         true},
        {"an override layer at full weight", 0.0f, 0.5f, 1.0f, {0, 0, 0}, 0, {1, 3, 0}, true},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start(Scene(kPose, R"(, {"type": "MeshRenderer", "mesh": "Box"})")))
            << errors.Summary("S");
        // The colour curve needs something with a colour on the figure.
        anim->SetFloat("Forward", c.forward);
        anim->SetLayerWeight(1, c.layerWeight);
        Frames(static_cast<int>(std::lround(c.seconds / 0.05f)));
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(Part("Body").localPosition(), c.bodyPosition, 1e-3f)))
            << Part("Body").localPosition().y;
        // Rotations blend as normalised quaternions: within a degree of even.
        EXPECT_NEAR(Part("Body/Arm").localEulerAngles().x, c.armPitch, 1.0f);
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(Part("Body/Arm").localPosition(), c.armPosition, 1e-3f)));
        EXPECT_EQ(Part("Light").gameObject().activeSelf(), c.lightOn);
    }
}

TEST_F(AnimatorTest, RootMovementGoesToTheScriptThatTakesItElseMovesTheObject) {
    const char* walk =
        R"({"C": {"clips": {"Walk": {"length": 1, "motion": [[0, 0, 0, 0], [1, 0, 0, 2]]}},
      "layers": [{"states": {"W": {"clip": "Walk", "loop": true}}}]}})";
    // Without a taker: the object walks 2 m along its own forward per pass.
    ASSERT_TRUE(Start(Scene(walk))) << errors.Summary("S");
    figure->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Frames(30);  // 1.5 passes, across the seam
    EXPECT_NEAR(figure->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(figure->transform().position().z, 0.0f, 1e-3f);

    ASSERT_TRUE(Start(Scene(walk, R"(, {"type": "MoveTaker"})"))) << errors.Summary("S");
    Frames(10);
    EXPECT_NEAR(figure->GetComponent<MoveTaker>()->taken.z, 1.0f, 1e-3f);
    EXPECT_NEAR(figure->transform().position().z, 0.0f, 1e-6f) << "the taker decides";
}

TEST_F(AnimatorTest, CopiesOfATemplatePlayOnTheirOwnParts) {
    const std::string text = R"({"animations": )" + OneClip("[]", true) + R"(,
      "templates": {"Fig": {"components": [{"type": "Animator", "controller": "C"}, {"type": "EventProbe"}],
                            "children": [{"name": "Body"}]}},
      "objects": [{"name": "F", "components": [{"type": "Animator"}, {"type": "EventProbe"}]}]})";
    content.Write("scenes/S.json", text);
    ContentFiles files(content.root());
    auto scene = LoadSceneContent(engine, files, {"S", "scenes/S.json", 0}, errors);
    ASSERT_TRUE(scene) << errors.Summary("S");
    engine.ActivateScene(std::move(scene));
    GameObject& a = engine.Instantiate(*engine.activeScene().FindTemplate("Fig"));
    GameObject& b = engine.Instantiate(*engine.activeScene().FindTemplate("Fig"));
    Frames(2);
    b.GetComponent<Animator>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(a.GetComponent<Animator>()->CurrentState(0), "S");
    EXPECT_NEAR(a.GetComponent<Animator>()->CurrentTime(0), 0.75f, 1e-5f);
}

struct ErrorCase {
    const char* what;
    std::string animations;
    std::vector<std::string> expected;
};

TEST_F(AnimatorTest, ContentErrorsNameTheFileAndThePlace) {
    const std::string base = R"("layers": [{"states": {"S": {"clip": "A"}}}])";
    const std::vector<ErrorCase> cases = {
        {"a curve on a child that is not there",
         R"({"C": {"clips": {"A": {"length": 1, "curves": [{"path": "Body/Leg", "rotation": [[0, 0, 0, 0]]}]}}, )" +
             base + "}}",
         {"scenes/S.json: /objects/0/components/0", "animation 'C'",
          "/animations/C/clips/A/curves/0/path", "no child 'Body/Leg' under /F"}},
        {"an event no script of the object has",
         R"({"C": {"clips": {"A": {"length": 1, "events": [{"time": 0.5, "call": "Pong"}]}}, )" +
             base + "}}",
         {"/animations/C/clips/A/events/0",
          "no script on /F has an operation 'Pong' taking no argument"}},
        {"an event argument the operation cannot take",
         R"({"C": {"clips": {"A": {"length": 1, "events": [{"time": 0.5, "call": "Note", "arg": "x"}]}}, )" +
             base + "}}",
         {"/animations/C/clips/A/events/0"}},
        {"a condition on a parameter not declared",
         R"({"C": {"clips": {"A": {"length": 1}}, "layers": [{"states": {"S": {"clip": "A"}, "T": {}},
              "transitions": [{"from": "S", "to": "T", "when": [["Jump"]]}]}]}})",
         {"scenes/S.json: /animations/C/layers/0/transitions/0/when/0/0", "no parameter \"Jump\""}},
        {"a state naming a clip that is not there",
         R"({"C": {"clips": {"A": {"length": 1}}, "layers": [{"states": {"S": {"clip": "B"}}}]}})",
         {"/animations/C/layers/0/states/S/clip", "no clip \"B\" (clips: A)"}},
        {"key times that go back",
         R"({"C": {"clips": {"A": {"length": 1, "curves": [{"path": "Body", "position": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]]}]}}, )" +
             base + "}}",
         {"/animations/C/clips/A/curves/0/position/1", "key times must rise"}},
        {"an event past the clip's end",
         R"({"C": {"clips": {"A": {"length": 1, "events": [{"time": 1.5, "call": "Ping"}]}}, )" +
             base + "}}",
         {"/animations/C/clips/A/events/0", "from 0 to the clip's length"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        errors = ContentErrors();
        content.Write("scenes/S.json", Scene(c.animations));
        ContentFiles files(content.root());
        auto scene = LoadSceneContent(engine, files, {"S", "scenes/S.json", 0}, errors);
        EXPECT_EQ(scene, nullptr);
        const std::string text = errors.Summary("S");
        for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << text;
    }
    // A controller nobody wrote.
    errors = ContentErrors();
    content.Write(
        "scenes/S.json",
        R"({"objects": [{"name": "F", "components": [{"type": "Animator", "controller": "Nope"}]}]})");
    ContentFiles files(content.root());
    EXPECT_EQ(LoadSceneContent(engine, files, {"S", "scenes/S.json", 0}, errors), nullptr);
    EXPECT_NE(errors.Summary("S").find("no animation 'Nope'"), std::string::npos);
}

}  // namespace
}  // namespace ss::test
