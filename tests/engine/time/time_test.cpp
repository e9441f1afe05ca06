#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "tests/engine/core/recorder.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Clock : public ::testing::Test {
  protected:
    void SetUp() override { Recorder::Register(); }
    Recorder& Make() {
        Recorder& r = engine.activeScene().CreateObject("r").AddComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // Rounds to the nearest whole frame: 0.95 s gives 57 frames and 0.1 s gives 6. Without the
    // added 0.5, a quotient just below a whole number would lose a frame. The seconds are
    // unscaled, so at time scale 2 the game clock moves twice as far.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(Clock, FrameTimeFollowsTheScaleAndZeroHaltsFixedSteps) {
    struct Fixed : Behaviour {
        int steps = 0;
        float seen = 0;
        void FixedUpdate() override {
            ++steps;
            seen = time().deltaTime;
        }
    };
    RegisterType<Fixed, Behaviour>("ClockFixed");
    Fixed& f = engine.activeScene().CreateObject("f").AddComponent<Fixed>();
    Run(1.0);
    EXPECT_EQ(f.steps, 50) << "one second is 50 fixed steps of 0.02 s";
    EXPECT_FLOAT_EQ(f.seen, 0.02f);
    EXPECT_NEAR(engine.time().time, 1.0, 1e-6);

    engine.time().timeScale = 0.0f;
    Run(1.0);
    EXPECT_EQ(f.steps, 50);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_NEAR(engine.time().time, 1.0, 1e-6) << "the game clock stands still";
    EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-6);

    // Half a second at scale 2 is one game second: 50 more steps, and the game clock goes from 1.0
    // to 2.0.
    engine.time().timeScale = 2.0f;
    Run(0.5);
    EXPECT_EQ(f.steps, 100);
    EXPECT_NEAR(engine.time().time, 2.0, 1e-6);
}

TEST_F(Clock, DelayedCallsRunOnceOrRepeatAndEndWithTheirObject) {
    Recorder& r = Make();
    r.Invoke("Ping", 1.0f);
    // The two checks stand 0.05 s either side of the 1 s delay, so rounding in the summed frame
    // times cannot decide the result.
    Run(0.95);
    EXPECT_EQ(r.pings, 0);
    Run(0.1);
    EXPECT_EQ(r.pings, 1);
    Run(2.0);
    EXPECT_EQ(r.pings, 1) << "a single call runs once";

    r.InvokeRepeating("Ping", 0.5f, 1.0f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    Run(3.0);  // due at 0.5, 1.5, 2.5
    // One ping is left from the single call above and three come from the repeats; the next would
    // be due at 3.5 s.
    EXPECT_EQ(r.pings, 4);
    r.CancelInvoke();
    EXPECT_FALSE(r.IsInvoking("Ping"));
    Run(3.0);
    EXPECT_EQ(r.pings, 4) << "cancel ends every delayed call of the script";

    r.Invoke("Ping", 0.5f);
    engine.time().timeScale = 0.0f;
    Run(2.0);
    EXPECT_EQ(r.pings, 4) << "time scale 0 halts delayed calls";
    // The call is still pending here, and the last run is longer than its 0.5 s delay, so a call
    // that outlived its object would come due.
    engine.time().timeScale = 1.0f;
    engine.Destroy(r.gameObject());
    Run(1.0);  // must not call into a destroyed object
}

// Cancelling is per script: another script's call of the same name runs on.
TEST_F(Clock, CancelInvokeLeavesOtherScriptsCallsOfTheSameNameAlone) {
    Recorder& a = Make();
    Recorder& b = Make();
    a.Invoke("Ping", 0.5f);
    b.Invoke("Ping", 0.5f);
    a.CancelInvoke("Ping");
    EXPECT_FALSE(a.IsInvoking("Ping"));
    EXPECT_TRUE(b.IsInvoking("Ping"));
    Run(1.0);
    EXPECT_EQ(a.pings, 0);
    EXPECT_EQ(b.pings, 1);

    a.InvokeRepeating("Ping", 0.5f, 0.5f);
    b.InvokeRepeating("Ping", 0.5f, 0.5f);
    a.CancelInvoke();
    Run(1.1);  // due at 0.5 and 1.0
    EXPECT_EQ(a.pings, 0);
    EXPECT_EQ(b.pings, 3);
}

TEST_F(Clock, UnknownDelayedCallIsAnErrorNamingClassAndOperation) {
    Recorder& r = Make();
    log::Capture capture;
    // The name is looked up by Invoke itself: the error is there before any frame runs, and
    // nothing stays pending.
    r.Invoke("Nope", 1.0f);
    EXPECT_TRUE(capture.Contains("Recorder has no operation 'Nope'")) << "got nothing";
    EXPECT_FALSE(r.IsInvoking("Nope"));
}

TEST_F(Clock, ACallSetUpDuringAFrameRunsOnALaterFrame) {
    // Each call sets up the next with no delay until the fifth. The limit also keeps a failing run
    // from looping for ever within one frame.
    struct Chain : Behaviour {
        static void Reflect(TypeBuilder<Chain>& t) { t.Op("Again", &Chain::Again); }
        int calls = 0;
        uint64_t lastFrame = 0;
        bool sameFrame = false;
        void Again() {
            if (lastFrame == time().frameCount) sameFrame = true;
            lastFrame = time().frameCount;
            if (++calls < 5) Invoke("Again", 0.0f);
        }
    };
    RegisterType<Chain, Behaviour>("ClockChain");
    Chain& c = engine.activeScene().CreateObject("c").AddComponent<Chain>();
    c.Invoke("Again", 0.0f);
    Run(0.2);
    EXPECT_EQ(c.calls, 5);
    EXPECT_FALSE(c.sameFrame);
}

// Goes through a timed wait, a one-frame wait and a nested routine, noting each stage in steps so
// that a test can tell how far it got.
struct Stepper : Behaviour {
    std::vector<std::string> steps;
    double startedAt = 0;
    Routine Sequence() {
        startedAt = time().time;
        steps.push_back("begin");
        co_await WaitForSeconds(1.0f);
        steps.push_back("after 1s");
        co_await NextFrame();
        steps.push_back("next frame");
        co_await Inner();
        steps.push_back("after inner");
    }
    Routine Inner() {
        steps.push_back("inner");
        co_await WaitForSeconds(0.5f);
        steps.push_back("inner done");
    }
};

TEST_F(Clock, RoutinesWaitGameTimeFramesAndOtherRoutines) {
    RegisterType<Stepper, Behaviour>("ClockStepper");
    Stepper& s = engine.activeScene().CreateObject("s").AddComponent<Stepper>();
    s.StartCoroutine(s.Sequence());
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    Run(0.9);
    EXPECT_EQ(s.steps.size(), 1u);
    engine.time().timeScale = 0.0f;
    Run(5.0);
    EXPECT_EQ(s.steps.size(), 1u) << "waits freeze at time scale 0";
    engine.time().timeScale = 1.0f;
    // With the 54 frames before the freeze, these 9 make 1.05 s of game time: past the 1 s wait,
    // with frames to spare for NextFrame. The routine may already be further on, hence the
    // at-least check.
    Run(0.15);
    ASSERT_GE(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[1], "after 1s");
    EXPECT_EQ(s.steps[2], "next frame");
    Run(1.0);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin", "after 1s", "next frame", "inner",
                                                 "inner done", "after inner"}));
    EXPECT_EQ(engine.routines().LiveCount(), 0u);
}

// Real-time waits run whatever the time scale, frame for frame: 0.05 s is
// three frames of 1/60 s even though their double sum falls a hair short.
TEST_F(Clock, RealTimeWaitsRunAtEveryTimeScale) {
    struct Typist : Behaviour {
        std::vector<double> at;  // unscaled time of each step
        Routine Type() {
            for (int i = 0; i < 3; ++i) {
                at.push_back(time().unscaledTime);
                co_await WaitForRealSeconds(0.05f);
            }
            co_await WaitForRealSeconds(1.0f);
            at.push_back(time().unscaledTime);
        }
    };
    RegisterType<Typist, Behaviour>("ClockTypist");
    for (float scale : {0.0f, 1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        Engine e;
        e.time().timeScale = scale;
        Typist& t = e.activeScene().CreateObject("t").AddComponent<Typist>();
        e.Frame(kFrame);
        const double start = e.time().unscaledTime;
        t.StartCoroutine(t.Type());
        for (int i = 0; i < 9; ++i) e.Frame(kFrame);
        ASSERT_EQ(t.at.size(), 3u);
        EXPECT_NEAR(t.at[1] - start, 3 * kFrame, 1e-9);
        EXPECT_NEAR(t.at[2] - start, 6 * kFrame, 1e-9);
        for (int i = 0; i < 59; ++i) e.Frame(kFrame);
        EXPECT_EQ(t.at.size(), 3u) << "a second after the third step, not before";
        e.Frame(kFrame);
        ASSERT_EQ(t.at.size(), 4u);
        EXPECT_NEAR(t.at[3] - start, 69 * kFrame, 1e-9);
    }
}

// Withheld input reads as nothing and keeps what the devices wrote.
TEST(InputWithheld, ReadsNothingAndKeepsWhatWasWritten) {
    InputState in;
    in.SetAxis("Vertical", 0.75f);
    in.SetButton("FireBullets", true);
    in.SetWithheld(true);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.GetButton("FireBullets"));
    EXPECT_FALSE(in.GetButtonDown("FireBullets")) << "no edge either";
    in.SetButton("FireMissile", true);
    EXPECT_FALSE(in.GetButton("FireMissile"));
    in.SetWithheld(false);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.75f);
    EXPECT_TRUE(in.GetButton("FireBullets"));
    EXPECT_TRUE(in.GetButton("FireMissile"));
}

// Frames of 1/8 s add up exactly, so a wait of 0.5 s falls due exactly at the
// end of the fourth frame: it resumes in that frame, not in the fifth.
TEST_F(Clock, AWaitDueExactlyOnAFramesTimeResumesInThatFrame) {
    RegisterType<Stepper, Behaviour>("ClockStepper");
    Stepper& s = engine.activeScene().CreateObject("s").AddComponent<Stepper>();
    engine.Frame(0.125);
    s.StartCoroutine(s.Inner());  // at game time 0.125: due at 0.625
    for (int i = 0; i < 3; ++i) engine.Frame(0.125);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"inner"})) << "game time 0.5";
    engine.Frame(0.125);
    ASSERT_EQ(engine.time().time, 0.625);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"inner", "inner done"}));
}

TEST_F(Clock, StopAllCoroutinesEndsEveryRoutineIncludingOneWaitingOnAChild) {
    RegisterType<Stepper, Behaviour>("ClockStepper");
    Stepper& s = engine.activeScene().CreateObject("s").AddComponent<Stepper>();
    s.StartCoroutine(s.Sequence());
    Run(1.1);  // now inside the child routine
    ASSERT_EQ(s.steps.back(), "inner");
    // Parent and child are both unfinished here: the child's 0.5 s wait would end at about 1.5 s.
    s.StopAllCoroutines();
    EXPECT_EQ(engine.routines().LiveCount(), 0u);
    Run(2.0);
    EXPECT_EQ(s.steps.back(), "inner");
}

TEST_F(Clock, RoutineWaitingOnAConditionIsCheckedEveryFrameWhateverTheScale) {
    struct Waiter : Behaviour {
        bool ready = false, done = false;
        Routine Wait() {
            co_await WaitUntil([this] { return ready; });
            done = true;
        }
    };
    RegisterType<Waiter, Behaviour>("ClockWaiter");
    Waiter& w = engine.activeScene().CreateObject("w").AddComponent<Waiter>();
    w.StartCoroutine(w.Wait());
    engine.time().timeScale = 0.0f;
    Run(0.5);
    EXPECT_FALSE(w.done);
    w.ready = true;
    engine.Frame(kFrame);
    EXPECT_TRUE(w.done);
}

TEST_F(Clock, ConditionAlreadyTrueGoesStraightOn) {
    struct Quick : Behaviour {
        int steps = 0;
        Routine Go() {
            // Steps is 0 here and 1 at the second wait, so both conditions hold and the routine
            // ends inside StartCoroutine, before any frame.
            co_await WaitUntil([this] { return steps >= 0; });
            ++steps;
            co_await WaitUntil([this] { return steps > 0; });
            ++steps;
        }
    };
    RegisterType<Quick, Behaviour>("ClockQuick");
    Quick& q = engine.activeScene().CreateObject("q").AddComponent<Quick>();
    q.StartCoroutine(q.Go());
    EXPECT_EQ(q.steps, 2) << "no wait when the condition already holds";
    EXPECT_EQ(engine.routines().LiveCount(), 0u);
}

TEST_F(Clock, RoutinesEndWhenTheirObjectIsDestroyed) {
    RegisterType<Stepper, Behaviour>("ClockStepper");
    Stepper& s = engine.activeScene().CreateObject("s").AddComponent<Stepper>();
    s.StartCoroutine(s.Sequence());
    engine.Destroy(s.gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(engine.routines().LiveCount(), 0u);
    // Runs past the routine's 1 s wait, when one left behind would resume in the destroyed script.
    // The reference s must not be used after Destroy.
    Run(2.0);
}

}  // namespace
}  // namespace ss::test
