// The autopilot on the shipped gameplay scene, in this process: what it
// touches is always a control a player has on the screen, it wins the first
// level by those touches, and when a player takes over it lets go of
// everything it held.
#include <gtest/gtest.h>

#include <vector>

#include "app/autopilot/pilot_touch.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "game/autopilot/autopilot.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::Autopilot;
using game::PilotTouch;

// One frame of play: the pilot's touches, then the frame.
void Step(GameplayTest& t, Autopilot& pilot, std::vector<PilotTouch>& sent) {
    std::vector<PilotTouch> touches;
    pilot.Decide(t.engine(), touches);
    for (const PilotTouch& touch : touches) app::SendPilotTouch(t.engine(), touch);
    sent.insert(sent.end(), touches.begin(), touches.end());
    t.Frames(1);
}

TEST(AutopilotInPlay, WinsTheFirstLevelTouchingOnlyTheControlsOnTheScreen) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    log::Capture capture;
    Autopilot pilot(1);
    std::vector<PilotTouch> sent;
    for (int frame = 0; frame < 60 * 150 && pilot.outcome() == Autopilot::Outcome::Playing; ++frame)
        Step(t, pilot, sent);
    EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Won);
    EXPECT_GE(pilot.points(), 100);
    EXPECT_GT(pilot.kills().total(), 0);
    EXPECT_TRUE(t.Active("/Canvas/WinPanel"));
    // Every touch reached a showing control (a refused one is logged).
    EXPECT_EQ(capture.Count("autopilot:"), 0u);
    bool fired = false, walked = false;
    for (const PilotTouch& touch : sent) {
        if (touch.kind == PilotTouch::Kind::Axis) {
            EXPECT_TRUE(touch.name == "Horizontal" || touch.name == "Vertical") << touch.name;
            walked = walked || (touch.name == "Vertical" && touch.value != 0.0f);
        } else {
            EXPECT_TRUE(touch.name.starts_with("/Canvas/") ||
                        touch.name.starts_with("/DriveCanvas/"))
                << touch.name;
            fired = fired || touch.name.ends_with("/RobotControls/Fire");
        }
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(walked);
}

TEST(AutopilotInPlay, LettingGoReleasesTheStickAndTheFireButtonItHeld) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    Autopilot pilot(1);
    std::vector<PilotTouch> sent;
    InputState& in = t.engine().input();
    // Play until it both turns or walks and holds FIRE.
    int frame = 0;
    for (; frame < 60 * 60; ++frame) {
        Step(t, pilot, sent);
        if (in.GetButton("FireBullets") &&
            (in.GetAxis("Horizontal") != 0.0f || in.GetAxis("Vertical") != 0.0f))
            break;
    }
    ASSERT_LT(frame, 60 * 60) << "the autopilot never held FIRE while moving";
    std::vector<PilotTouch> letGo;
    pilot.LetGo(letGo);
    for (const PilotTouch& touch : letGo) app::SendPilotTouch(t.engine(), touch);
    t.Frames(2);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.GetButton("FireBullets"));
    EXPECT_FALSE(in.GetButton("FireMissile"));
    // Nothing it held goes on: a second letting go has nothing to release.
    std::vector<PilotTouch> again;
    pilot.LetGo(again);
    EXPECT_TRUE(again.empty());
}

}  // namespace
}  // namespace ss::test
