/*
 * Checks how a used ability's cooldown overlay fills up and hands its button back. The rig builds
 * a bare scene with one controls component and two hand-made buttons, and imitates a move by
 * setting the flag, disabling the button and emptying the fill. From then on the tests only step
 * the engine and read the flag, the button and the fill, so the refill has to come from the
 * component's own per-frame work. Exact frame counts matter here, because the refill must end on
 * one particular frame and not near it.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/player_shooting_controls.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

using game::PlayerShootingControls;

// A robot with a stomp and a crouch button laid out as the moves leave
// them: button disabled, overlay (child 1) shown with an empty fill.
struct Rig {
    Engine engine;
    PlayerShootingControls* p = nullptr;
    GameObject* robot = nullptr;
    Button* stomp = nullptr;
    Image* stompFill = nullptr;
    Button* crouch = nullptr;
    Image* crouchFill = nullptr;

    Rig() {
        // Both type sets are registered before the first AddComponent, so the objects below are
        // built with their types already known.
        RegisterKitTypes();
        game::RegisterGameTypes();
        Scene& s = engine.activeScene();
        robot = &s.CreateObject("Robot");
        p = &robot->AddComponent<PlayerShootingControls>();
        std::tie(stomp, stompFill) = MakeButton(s, "Stomp");
        std::tie(crouch, crouchFill) = MakeButton(s, "Crouching");
        p->stompButton = &stomp->gameObject();
        p->crouchButton = &crouch->gameObject();
    }
    static std::pair<Button*, Image*> MakeButton(Scene& s, const char* name) {
        GameObject& b = s.CreateObject(name);
        Button& button = b.AddComponent<Button>();
        // The caption is created first to take child index 0, which leaves the overlay at index 1,
        // where the refill looks for it. Swapping these two lines would break the layout.
        s.CreateObject("Caption", &b.transform());
        GameObject& overlay = s.CreateObject("Cooldown", &b.transform());
        Image& fill = overlay.AddComponent<Image>();
        return {&button, &fill};
    }
    // Leaves the state a move leaves behind, without its animation or damage. The flag is a
    // reference to the component's own stomp or crouch field, so setting it here is what starts
    // the refill.
    void Use(Button* b, Image* fill, bool& flag) {
        flag = true;
        b->interactable = false;
        fill->gameObject().SetActive(true);
        fill->SetFillAmount(0.0f);
    }
};

TEST(AbilityRefill, ReEnablesTheButtonOnTheFirstFrameAtWhichTwoSecondsHavePassed) {
    struct Case {
        double frame;
        int frames;
    };
    // Each count is the smallest whole number of frames that reaches two seconds: 120 at 1/60, and
    // 7 at 0.3, since six frames give 1.8 s and seven give 2.1 s. Rounding in the summed frame
    // times must not cost an extra frame.
    for (const Case c :
         {Case{1.0 / 60.0, 120}, Case{1.0 / 30.0, 60}, Case{1.0 / 50.0, 100}, Case{0.3, 7}}) {
        Rig r;
        r.engine.Frame(c.frame);
        r.Use(r.stomp, r.stompFill, r.p->stomp);
        // Starting at 1 runs one frame fewer than the count, so the checks below see the last
        // moment at which the ability is still refilling.
        for (int i = 1; i < c.frames; ++i) r.engine.Frame(c.frame);
        EXPECT_TRUE(r.p->stomp) << c.frame;
        EXPECT_FALSE(r.stomp->interactable);
        EXPECT_LT(r.stompFill->fillAmount(), 1.0f);
        // The coarsest step sets this bound: six frames of 0.3 s are 1.8 of 2 s, a fill of 0.9. At
        // 1/60 the fill is already 119/120.
        EXPECT_GT(r.stompFill->fillAmount(), 0.8f);
        r.engine.Frame(c.frame);
        EXPECT_FALSE(r.p->stomp) << c.frame;
        EXPECT_TRUE(r.stomp->interactable);
        EXPECT_FALSE(r.stompFill->gameObject().activeSelf()) << "overlay hidden";
        EXPECT_EQ(r.stompFill->fillAmount(), 0.0f) << "and reset";
    }
}

TEST(AbilityRefill, StandsStillWhilePausedAndWhileTheRobotIsAwayThenGoesOn) {
    Rig r;
    r.engine.Frame(1.0 / 60.0);
    r.Use(r.crouch, r.crouchFill, r.p->crouch);
    // Sixty frames are one of the two seconds, hence the half fill expected below.
    for (int i = 0; i < 60; ++i) r.engine.Frame(1.0 / 60.0);
    const float half = r.crouchFill->fillAmount();
    EXPECT_NEAR(half, 0.5f, 1e-3f);
    EXPECT_FALSE(r.p->stomp) << "the stomp was not used";

    r.engine.time().timeScale = 0.0f;
    for (int i = 0; i < 120; ++i) r.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(r.crouchFill->fillAmount(), half);
    r.engine.time().timeScale = 1.0f;

    r.robot->SetActive(false);  // transformed away
    // These 200 frames last over three seconds, more than the second still owed, so the refill
    // would finish here if an inactive robot kept counting.
    for (int i = 0; i < 200; ++i) r.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(r.crouchFill->fillAmount(), half);
    EXPECT_TRUE(r.p->crouch);
    r.robot->SetActive(true);
    // The first 60 frames plus these 59 make 119. The one after them is the 120th counted frame,
    // which shows that the pause and the absence added nothing.
    for (int i = 0; i < 59; ++i) r.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(r.p->crouch);
    r.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(r.p->crouch);
    EXPECT_TRUE(r.crouch->interactable);
}

TEST(AbilityRefill, TransformationImageTurnsOffAndBackOnWithItsButton) {
    Rig r;
    GameObject& t = r.engine.activeScene().CreateObject("Transform");
    Image& img = t.AddComponent<Image>();
    Button& b = t.AddComponent<Button>();
    // Starting from red means the closing check for white can pass only if T_IMG_White writes the
    // colour.
    img.color = glm::vec4(1, 0, 0, 1);
    r.p->transformationIMG = &img;
    r.p->T_IMG_Red();
    EXPECT_FALSE(img.raycastTarget);
    EXPECT_FALSE(b.interactable);
    EXPECT_EQ(img.color, glm::vec4(1, 0, 0, 1)) << "the colour is left alone";
    r.p->T_IMG_White();
    EXPECT_TRUE(img.raycastTarget);
    EXPECT_TRUE(b.interactable);
    EXPECT_EQ(img.color, glm::vec4(1.0f));
}

}  // namespace
}  // namespace ss::test
