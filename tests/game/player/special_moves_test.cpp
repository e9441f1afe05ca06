#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/player_shooting_controls.h"
#include "tests/game/combat/combat_test_helpers.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::PlayerShootingControls;

struct Moves {
    GameplayTest t;
    PlayerShootingControls* p = nullptr;
    Image* stomp = nullptr;
    Image* kick = nullptr;
    Image* whack = nullptr;
    Image* crouch = nullptr;
    Image* car = nullptr;
    Image* transform = nullptr;

    bool Load() {
        if (!t.Play(1)) return false;
        p = t.Object("/Players/Robot").GetComponent<PlayerShootingControls>();
        stomp = MakeImage("Stomp");
        kick = MakeImage("Kick");
        whack = MakeImage("Whack");
        crouch = MakeImage("Crouching");
        car = MakeImage("Car");
        transform = MakeImage("Transformation");
        p->stompIMG = stomp;
        p->kickIMG = kick;
        p->whackIMG = whack;
        p->crouchinhIMG = crouch;
        p->carIMG = car;
        p->transformationIMG = transform;
        return true;
    }
    Image* MakeImage(const char* name) {
        GameObject& g = t.engine().activeScene().CreateObject(name);
        Image& img = g.AddComponent<Image>();
        g.AddComponent<Button>();
        return &img;
    }
    static bool On(Image* i) { return i->gameObject().GetComponent<Button>()->interactable; }
};

TEST(SpecialMoves, AStompLocksTheOtherUnlockedMovesForThreeAndAHalfSeconds) {
    Moves m;
    ASSERT_TRUE(m.Load());
    // The unlock is stored before the move starts, so the lock includes the whack. The crouch has
    // no such entry and has to be passed over.
    m.t.store().SetInt("UnlockAnim0", 1);  // the whack is unlocked, the crouch not
    m.crouch->gameObject().GetComponent<Button>()->interactable = true;
    m.p->StompAnim();
    EXPECT_FALSE(Moves::On(m.whack));
    EXPECT_FALSE(Moves::On(m.kick));
    EXPECT_FALSE(Moves::On(m.car));
    EXPECT_FALSE(Moves::On(m.transform));
    EXPECT_FALSE(m.stomp->raycastTarget);
    EXPECT_EQ(m.stomp->color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(Moves::On(m.crouch)) << "a locked crouch is not touched";
    EXPECT_TRUE(m.whack->raycastTarget) << "another button's image keeps its touch";
    EXPECT_TRUE(m.p->stomp);
    EXPECT_TRUE(m.p->myAudio->mute());
    EXPECT_EQ(m.p->anim->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(m.p->anim->TriggerCount("Stomp"), 1);

    // The waits add up to 3.4, 3.6 and 4.1 s. The first two bracket the 3.5 s lock, and the third
    // passes the separate 4 s unmute, so for half a second the buttons work while the sound is
    // still off.
    m.t.Advance(3.4);
    EXPECT_FALSE(Moves::On(m.kick));
    EXPECT_FALSE(m.stomp->raycastTarget);
    m.t.Advance(0.2);
    EXPECT_TRUE(Moves::On(m.whack));
    EXPECT_TRUE(Moves::On(m.kick));
    EXPECT_TRUE(Moves::On(m.car));
    EXPECT_TRUE(Moves::On(m.transform));
    EXPECT_TRUE(m.stomp->raycastTarget);
    EXPECT_EQ(m.stomp->color, glm::vec4(1.0f));
    EXPECT_TRUE(m.p->myAudio->mute()) << "unmuted 4 s after the button";
    m.t.Advance(0.5);
    EXPECT_FALSE(m.p->myAudio->mute());
}

TEST(SpecialMoves, StompAndCrouchImpactsDamageByTagAroundTheRobot) {
    ASSERT_TRUE(StandInsRegistered());
    Moves m;
    ASSERT_TRUE(m.Load());
    Scene& s = m.t.engine().activeScene();
    GameObject& robot = m.t.Object("/Players/Robot");
    const glm::vec3 at = robot.transform().position();
    GameObject& civilian = s.CreateObject("Walker");
    civilian.SetTag("Civilian");
    // About 5.1 units from the robot, well inside the blast radius of 20. The tank below is about
    // 6.7 away and the far walker about 30.
    civilian.transform().SetPosition(at + glm::vec3(5, 1, 0));
    civilian.AddComponent<BoxCollider>();
    auto& civ = civilian.AddComponent<CivilianStandIn>();
    GameObject& tank = s.CreateObject("Tank");
    tank.SetTag("EnemyTank");
    tank.transform().SetPosition(at + glm::vec3(-6, 3, 0));
    auto& rb = tank.AddComponent<Rigidbody>();
    // Without gravity the velocity comes from the blasts alone, so it can be compared with zero
    // and later with the exact push.
    rb.SetUseGravity(false);
    rb.SetMass(3.0f);
    tank.AddComponent<BoxCollider>();
    // The turret has its own collider and enemy tag, so the blast finds it as well as its parent.
    // The single hit expected on the tank shows that the child's collider does not add a second
    // one.
    GameObject& turret = s.CreateObject("Turret", &tank.transform());
    turret.SetTag("EnemyTank");
    turret.transform().SetPosition(at + glm::vec3(-6, 5, 0));
    turret.AddComponent<BoxCollider>();
    auto& tankIn = tank.AddComponent<TankStandIn>();
    GameObject& far = s.CreateObject("FarWalker");
    far.SetTag("Civilian");
    far.transform().SetPosition(at + glm::vec3(30, 1, 0));
    far.AddComponent<BoxCollider>();
    auto& farCiv = far.AddComponent<CivilianStandIn>();
    m.t.Frames(2);

    m.p->StompDamage();
    EXPECT_EQ(civ.notified, 1);
    EXPECT_EQ(farCiv.notified, 0) << "outside the radius of 20";
    EXPECT_EQ(tankIn.hits, std::vector<float>{1000.0f}) << "the turret has no receiver of its own";
    EXPECT_LT(glm::length(rb.velocity()), 1e-4f) << "a stomp does not push";

    m.t.Frames(2);
    m.p->CrouchingEffect();
    EXPECT_EQ(civ.notified, 1) << "civilians are not hurt by the crouch";
    // One hit from the stomp and one from the crouch.
    EXPECT_EQ(tankIn.hits.size(), 2u);
    const glm::vec3 pushed = rb.velocity();
    // The push acts along the robot's forward direction and not away from it: an impulse of 15 on
    // a mass of 3 gives 5 units per second.
    EXPECT_NEAR(glm::dot(pushed, robot.transform().forward()), 15.0f / 3.0f, 1e-3f);
}

TEST(SpecialMoves, TheKickEndsWithItsLogLineAndEveryMoveResetsTheLayer) {
    Moves m;
    ASSERT_TRUE(m.Load());
    m.p->KickAnim();
    EXPECT_EQ(m.p->anim->TriggerCount("Hurricane"), 1);
    m.p->KickEffect();
    // Capturing starts after KickEffect, so only lines logged during the waits count. The line has
    // to come between 1.0 and 1.2 s after the effect.
    log::Capture capture;
    m.t.Advance(1.0);
    EXPECT_FALSE(capture.Contains("Stop Kick"));
    m.t.Advance(0.2);
    EXPECT_TRUE(capture.Contains("Stop Kick"));
    EXPECT_EQ(m.p->anim->GetLayerWeight(1), 0.0f);
    EXPECT_FALSE(m.p->myAudio->mute());

    // Together with the earlier 1.2 s this is 4.2 s after the kick began, so neither its lock nor
    // its late unmute can disturb the whack.
    m.t.Advance(3.0);  // past the lock
    m.p->WhackAnim();
    m.p->WhackEffect();
    EXPECT_EQ(m.p->anim->GetLayerWeight(1), 1.0f);
    m.t.Advance(1.8);
    EXPECT_EQ(m.p->anim->GetLayerWeight(1), 0.0f);
    EXPECT_FALSE(m.p->myAudio->mute());
}

TEST(SpecialMoves, GroundEffectsAppearAtTheMarkAtTheirFixedHeightsAndEnd) {
    Moves m;
    ASSERT_TRUE(m.Load());
    GameObject& robot = m.t.Object("/Players/Robot");
    // The fourth child marks the spot on the ground. The effects take x and z from it and replace
    // its height with fixed values, 2.42 for the stomp and 1.7 for the crouch.
    const glm::vec3 mark = robot.transform().GetChild(3)->position();
    // Returns the first active object with the name, or null. An effect that has been switched off
    // but still exists therefore counts as ended.
    auto find = [&](const char* name) -> GameObject* {
        GameObject* found = nullptr;
        m.t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (!found && g.activeInHierarchy() && g.name() == name) found = &g;
        });
        return found;
    };
    m.p->StompDamage();
    GameObject* stomp = find("StompEffect");
    ASSERT_NE(stomp, nullptr);
    EXPECT_LT(glm::distance(stomp->transform().position(), glm::vec3(mark.x, 2.42f, mark.z)),
              1e-4f);
    // A quarter turn about x takes the forward axis from (0, 0, 1) to (0, -1, 0), so the effect
    // points straight down.
    EXPECT_NEAR(glm::dot(stomp->transform().forward(), glm::vec3(0, -1, 0)), 1.0f, 1e-4f)
        << "turned 90 degrees about x";
    m.p->CrouchingEffect();
    GameObject* crouch = find("CrouchEffect");
    ASSERT_NE(crouch, nullptr);
    EXPECT_LT(glm::distance(crouch->transform().position(), glm::vec3(mark.x, 1.7f, mark.z)),
              1e-4f);
    // At 1.6 s only the stomp's 1.5 s have passed. The next wait reaches 2.1 s, beyond the
    // crouch's 2 s.
    m.t.Advance(1.6);
    EXPECT_EQ(find("StompEffect"), nullptr) << "gone after 1.5 s";
    EXPECT_NE(find("CrouchEffect"), nullptr);
    m.t.Advance(0.5);
    EXPECT_EQ(find("CrouchEffect"), nullptr) << "gone after 2 s";
}

// Each move's button starts its clip on the move layer; the clip's own events
// switch its pieces on as the limb gets there, and not before.
TEST(SpecialMoves, TheMoveClipsSwitchTheirPiecesOnByTheirEvents) {
    struct Case {
        const char* move;
        void (PlayerShootingControls::*press)();
        const char* piece;  // under /Players/Robot/Moves
        double before, after;
    };
    const Case cases[] = {
        {"kick", &PlayerShootingControls::KickAnim, "KickCollider", 0.1, 0.35},
        {"whack", &PlayerShootingControls::WhackAnim, "WhackCollider", 0.4, 0.6},
        {"whack", &PlayerShootingControls::WhackAnim, "WhackEffect", 0.4, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move) + " " + c.piece);
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        GameObject& robot = t.Object("/Players/Robot");
        (robot.GetComponent<PlayerShootingControls>()->*c.press)();
        t.Advance(c.before);
        EXPECT_FALSE(t.Active(std::string("/Players/Robot/Moves/") + c.piece));
        t.Advance(c.after - c.before);
        EXPECT_TRUE(t.Active(std::string("/Players/Robot/Moves/") + c.piece));
    }
}

TEST(SpecialMoves, TheStompAndCrouchClipsStrikeAndSoundAtTheirImpact) {
    for (const bool stomp : {true, false}) {
        SCOPED_TRACE(stomp ? "stomp" : "crouch");
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        GameObject& robot = t.Object("/Players/Robot");
        auto* p = robot.GetComponent<PlayerShootingControls>();
        if (stomp)
            p->StompAnim();
        else
            p->Crouching();
        AudioSource* sound = stomp ? p->stompNewAudio.get() : p->crouchingClip.get();
        ASSERT_NE(sound, nullptr);
        t.Advance(0.45);
        EXPECT_EQ(sound->lastPlayed(), "");
        t.Advance(0.25);
        EXPECT_NE(sound->lastPlayed(), "") << "the impact event came";
    }
}

TEST(SpecialMoves, APowerButtonAskingForAMoveWhileTheRobotIsAwayDoesNothing) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& robot = t.Object("/Players/Robot");
    auto* p = robot.GetComponent<PlayerShootingControls>();
    robot.SetActive(false);
    p->WhackAnim();
    p->Crouching();
    EXPECT_EQ(p->anim->TriggerCount("Whack"), 0);
    EXPECT_FALSE(p->crouch);
    EXPECT_FALSE(p->crouchButton->transform().GetChild(1)->gameObject().activeSelf());
}

}  // namespace
}  // namespace ss::test
