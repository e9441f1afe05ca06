// Form switches on the shipped gameplay scene: the outgoing form goes at
// once, the animation object plays in its place, and the incoming form takes
// over after 2.5 or 3 seconds of game time.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/scene.h"
#include "game/level/game_manager.h"
#include "game/level/robot_to_car_transformation_handler.h"
#include "game/ui/form_button.h"
#include "game/ui/ui_manager.h"
#include "kits/camera/follow_camera.h"
#include "kits/minimap/mini_map.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;

constexpr const char* kTiger = "/Players/TigerSlot/Rhino";
constexpr const char* kCroc = "/Players/CrocSlot/Rhino";

Transform* FollowTarget(GameplayTest& t) {
    return t.Object("/Main Camera").GetComponent<FollowCamera>()->target();
}

// Level index 6 is a tiger district, 9 a croc one (docs/levels.md).
TEST(Transformation, RobotToBeastUnlocksByLevelIndex) {
    struct Case {
        int level;
        const char* beast;
        const char* controls;
        int unlock2, unlock3;
        bool highlight;
    };
    for (Case c :
         {Case{6, kTiger, "TigerControls", 1, 0, true}, Case{9, kCroc, "CrocControls", 1, 1, true},
          Case{3, kCroc, "CrocControls", 0, 0, false}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        GameplayTest t;
        ASSERT_TRUE(t.Play(c.level));
        t.Advance(0.5);
        GameManager& gm = t.gm();
        ASSERT_EQ(gm.crocPlayer->Path(), c.beast) << "the level's beast fills the slot";
        const glm::vec3 robotAt = gm.robotPlayer->transform().position();
        gm.Transformation(0);

        EXPECT_FALSE(t.Active("/Players/Robot"));
        EXPECT_TRUE(gm.isTransforming);
        EXPECT_EQ(gm.activePlayer.get(), gm.crocPlayer.get()) << "at once, still inactive";
        EXPECT_FALSE(gm.crocPlayer->activeInHierarchy());
        ASSERT_TRUE(gm.transformAnim->activeInHierarchy());
        EXPECT_EQ(gm.transformAnim->GetComponent<Animator>()->TriggerCount("Fwd"), 1);
        EXPECT_NEAR(gm.transformAnim->transform().position().y, robotAt.y + 3.0f, 1e-4f);
        EXPECT_TRUE(gm.roadCollider->enabled());
        EXPECT_EQ(gm.miniMapView->target(), gm.crocPlayer.get());
        EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/FormMarkers/Beast"));
        EXPECT_FALSE(t.Active("/Canvas/ControlCanvas/FormMarkers/Robot"));
        EXPECT_FALSE(t.Active("/Canvas/HUD/GeneralUI"));
        EXPECT_FALSE(t.Active("/Canvas/HUD/JoyStickHolder"));
        EXPECT_FALSE(t.Active("/Canvas/ControlCanvas/PlayerControls/RobotControls"));

        t.Advance(2.4);
        EXPECT_FALSE(gm.crocPlayer->activeInHierarchy());
        t.Advance(0.15);
        EXPECT_TRUE(gm.crocPlayer->activeInHierarchy());
        EXPECT_FALSE(gm.transformAnim->activeInHierarchy());
        EXPECT_FALSE(gm.isTransforming);
        EXPECT_TRUE(t.Active(std::string("/Canvas/ControlCanvas/PlayerControls/") + c.controls));
        EXPECT_TRUE(t.Active("/Canvas/HUD/JoyStickHolder"));
        EXPECT_TRUE(t.Active("/Canvas/HUD/GeneralUI"));
        EXPECT_EQ(FollowTarget(t), gm.crocPlayer->transform().GetChild(0));
        EXPECT_EQ(t.store().GetInt("UnlockAnim2"), c.unlock2);
        EXPECT_EQ(t.store().GetInt("UnlockAnim3"), c.unlock3);
        EXPECT_EQ(t.Active("/Canvas/UnlockImages/Power2"), c.highlight);
        t.Advance(3.6);
        EXPECT_FALSE(t.Active("/Canvas/UnlockImages/Power2")) << "hidden 3.5 s later";

        // Back to the robot and into the beast again: no second highlight.
        gm.Transformation(1);
        t.Advance(2.6);
        ASSERT_TRUE(t.Active("/Players/Robot"));
        EXPECT_FALSE(gm.roadCollider->enabled());
        EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/PlayerControls/RobotControls"));
        gm.Transformation(0);
        t.Advance(2.6);
        EXPECT_TRUE(gm.crocPlayer->activeInHierarchy());
        EXPECT_FALSE(t.Active("/Canvas/UnlockImages/Power2"));
    }
}

TEST(Transformation, RobotToCarAndBack) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    t.Advance(0.5);
    GameManager& gm = t.gm();
    gm.Transformation(2);
    EXPECT_FALSE(t.Active("/Players/Robot"));
    EXPECT_FALSE(t.Active("/Players/PlayerCar"));
    EXPECT_EQ(gm.activePlayer.get(), gm.carPlayer.get());
    EXPECT_EQ(gm.car_T_Anim->GetComponent<Animator>()->TriggerCount("Fwd"), 1);
    EXPECT_NEAR(gm.carPlayer->transform().position().y,
                gm.car_T_Anim->transform().position().y + 1.0f, 1e-4f);
    t.Advance(2.9);
    EXPECT_FALSE(t.Active("/Players/PlayerCar"));
    EXPECT_TRUE(t.Active("/Main Camera"));
    t.Advance(0.15);
    EXPECT_TRUE(t.Active("/Players/PlayerCar"));
    EXPECT_TRUE(t.Active("/DriveCanvas"));
    EXPECT_TRUE(t.Active("/DriveCamera"));
    EXPECT_FALSE(t.Active("/Main Camera"));
    EXPECT_FALSE(t.Active("/Canvas/ControlCanvas"));
    EXPECT_FALSE(gm.isTransforming);

    t.Advance(1.0);
    gm.Transformation(3);
    EXPECT_FALSE(t.Active("/Players/PlayerCar"));
    EXPECT_FALSE(t.Active("/DriveCanvas"));
    EXPECT_FALSE(t.Active("/DriveCamera"));
    ASSERT_TRUE(t.Active("/Main Camera")) << "back at once";
    EXPECT_EQ(FollowTarget(t), gm.car_T_Anim->transform().GetChild(0));
    EXPECT_EQ(gm.car_T_Anim->GetComponent<Animator>()->TriggerCount("Rev"), 1);
    t.Advance(2.4);
    EXPECT_FALSE(t.Active("/Players/Robot"));
    t.Advance(0.15);
    ASSERT_TRUE(t.Active("/Players/Robot"));
    // Where the animation ended (it may have settled onto the ground since).
    const glm::vec3 robotAt = gm.robotPlayer->transform().position();
    const glm::vec3 animAt = gm.car_T_Anim->transform().position();
    EXPECT_NEAR(robotAt.x, animAt.x, 1e-3f);
    EXPECT_NEAR(robotAt.z, animAt.z, 1e-3f);
    EXPECT_NEAR(robotAt.y, animAt.y, 0.1f);
    EXPECT_TRUE(t.Active("/Canvas/ControlCanvas"));
    EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/TransformButtons")) << "control canvas child 3";
    EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/PlayerControls/RobotControls"))
        << "the robot gets its fire buttons back";
    EXPECT_EQ(FollowTarget(t), gm.robotPlayer->transform().GetChild(0));
}

TEST(Transformation, PauseDuringASwitchDelaysItByThePause) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    t.Advance(0.5);
    GameManager& gm = t.gm();
    gm.Transformation(2);
    t.Advance(1.0);
    t.ui().Pause();
    t.Advance(5.0);
    EXPECT_FALSE(t.Active("/Players/PlayerCar"));
    t.ui().Resume();
    t.Advance(1.9);
    EXPECT_FALSE(t.Active("/Players/PlayerCar"));
    t.Advance(0.2);
    EXPECT_TRUE(t.Active("/Players/PlayerCar"));
}

TEST(Transformation, AnUnknownIndexChangesNothing) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    GameManager& gm = t.gm();
    for (int bad : {-1, 4, 7}) {
        gm.Transformation(bad);
        EXPECT_TRUE(t.Active("/Players/Robot"));
        EXPECT_FALSE(gm.isTransforming);
        EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    }
}

TEST(Transformation, FormButtonsPickTheTransitionOfTheCurrentForm) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    t.Advance(0.5);
    GameManager& gm = t.gm();
    auto* beast =
        t.Object("/Canvas/ControlCanvas/TransformButtons/ToBeast").GetComponent<game::FormButton>();
    auto* car =
        t.Object("/Canvas/ControlCanvas/TransformButtons/ToCar").GetComponent<game::FormButton>();
    auto* back = t.Object("/DriveCanvas/ToRobot").GetComponent<game::FormButton>();
    ASSERT_TRUE(beast && car && back);
    EXPECT_EQ(beast->TransitionNow(), 0);
    EXPECT_EQ(car->TransitionNow(), 2);
    beast->Switch();
    EXPECT_EQ(beast->TransitionNow(), -1) << "not during a switch";
    EXPECT_EQ(car->TransitionNow(), -1);
    t.Advance(2.6);
    EXPECT_EQ(beast->TransitionNow(), 1);
    EXPECT_EQ(car->TransitionNow(), -1) << "no beast to car switch";
    beast->Switch();
    t.Advance(2.6);
    car->Switch();
    t.Advance(3.1);
    EXPECT_EQ(back->TransitionNow(), 3);
    EXPECT_EQ(beast->TransitionNow(), -1);
    gm.gameOver = true;
    EXPECT_EQ(back->TransitionNow(), -1) << "not after the player's death";
}

// The shipped clips drive the figures: the robot's two halves are shown while
// it folds, hidden once the shell has closed over them (by the clips' calls
// to the handler), and the shell's pieces grow or shrink in their turn.
TEST(Transformation, TheFiguresFoldTheRobotAwayAndBackOnTheirClipsEvents) {
    struct Step {
        int transition;  // -1: no new switch, only time
        double advance;  // seconds after the previous step
        bool bodiesShown;
        const char* part;  // a part of the playing figure and its scale
        float scale;
    };
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    t.Advance(0.5);
    GameManager& gm = t.gm();
    GameObject* figure = nullptr;
    int step = 0;
    for (Step s :
         {// Robot to car (3 s): the roof seals the folded robot at 1.9 s.
          Step{2, 1.0, true, "Shell/Roof", 0.01f}, Step{-1, 1.0, false, "Shell/Roof", 1.0f},
          Step{-1, 0.9, false, "Shell/Chassis", 1.0f},
          // Car to robot (2.5 s): the robot shows as the roof lifts, the
          // chassis shrinks away under it.
          Step{3, 0.25, false, "Shell/Chassis", 1.0f}, Step{-1, 0.5, true, "Shell/Chassis", 1.0f},
          Step{-1, 1.5, true, "Shell/Chassis", 0.01f},
          // Robot to beast and back (2.5 s each): the hide closes at 1.6 s
          // and opens from 0.6 s.
          Step{0, 0.8, true, "Hide", 0.01f}, Step{-1, 1.2, false, "Hide", 1.0f},
          Step{-1, 0.3, false, "Hide", 1.0f}, Step{1, 0.3, false, "Hide", 1.05f},
          Step{-1, 1.1, true, "Hide", 0.01f}}) {
        SCOPED_TRACE("step " + std::to_string(step++));
        if (s.transition >= 0) {
            t.Advance(0.4);  // the previous switch has ended
            ASSERT_FALSE(gm.isTransforming);
            gm.Transformation(s.transition);
            // Each transition has its sound: the beast's rise, the car's
            // clank and rev, and one falling sweep back to the robot.
            const char* sounds[] = {"transform", "transform_rev", "transform_car", "transform_rev"};
            EXPECT_EQ(gm.myAudio->lastPlayed(), sounds[s.transition]);
            figure = s.transition >= 2 ? gm.car_T_Anim.get() : gm.transformAnim.get();
        }
        t.Advance(s.advance);
        ASSERT_TRUE(figure->activeInHierarchy());
        auto* handler = figure->GetComponent<game::RobotToCarTransformationHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->robotBody1->activeSelf(), s.bodiesShown);
        EXPECT_EQ(handler->robotBody2->activeSelf(), s.bodiesShown);
        Transform* part = figure->transform().Find(s.part);
        ASSERT_NE(part, nullptr);
        EXPECT_NEAR(part->localScale().x, s.scale, 0.03f);
    }
}

// Each clip's calls to the handler land at their own moments: checked a
// twentieth of a second either side of every event, so an event that drifts
// by more than that (a body shown too early, hidden too late) is caught. The
// halves start each switch in the state opposite to the clip's first event,
// so the event at 0 s shows too.
TEST(Transformation, EveryClipEventLandsAtItsTime) {
    struct Row {
        int transition;
        double at;  // seconds since the switch began
        bool bodiesShown;
    };
    constexpr double kNear = 0.05;
    GameplayTest t;
    ASSERT_TRUE(t.Play(4));
    t.Advance(0.5);
    GameManager& gm = t.gm();
    // Car "Fwd": shown at 0, hidden at 1.9; "Rev": hidden at 0, shown at 0.5.
    // Beast "Fwd": shown at 0, hidden at 1.6; "Rev": hidden at 0, shown at 0.6.
    const Row rows[] = {
        {2, kNear, true},  {2, 1.9 - kNear, true},  {2, 1.9 + kNear, false},
        {3, kNear, false}, {3, 0.5 - kNear, false}, {3, 0.5 + kNear, true},
        {0, kNear, true},  {0, 1.6 - kNear, true},  {0, 1.6 + kNear, false},
        {1, kNear, false}, {1, 0.6 - kNear, false}, {1, 0.6 + kNear, true},
    };
    int current = -1;
    int framesRun = 0;  // since the switch began
    game::RobotToCarTransformationHandler* handler = nullptr;
    for (const Row& r : rows) {
        SCOPED_TRACE("transition " + std::to_string(r.transition) + " at " + std::to_string(r.at));
        if (r.transition != current) {
            t.Advance(3.2);  // the previous switch has ended
            ASSERT_FALSE(gm.isTransforming);
            GameObject* figure = r.transition >= 2 ? gm.car_T_Anim.get() : gm.transformAnim.get();
            handler = figure->GetComponent<game::RobotToCarTransformationHandler>();
            ASSERT_NE(handler, nullptr);
            const bool firstShows = r.transition == 0 || r.transition == 2;
            handler->robotBody1->SetActive(!firstShows);
            handler->robotBody2->SetActive(!firstShows);
            gm.Transformation(r.transition);
            current = r.transition;
            framesRun = 0;
        }
        const int frames = static_cast<int>(r.at / kFrame + 0.5);
        t.Frames(frames - framesRun);
        framesRun = frames;
        EXPECT_EQ(handler->robotBody1->activeSelf(), r.bodiesShown);
        EXPECT_EQ(handler->robotBody2->activeSelf(), r.bodiesShown);
    }
}

}  // namespace
}  // namespace ss::test
