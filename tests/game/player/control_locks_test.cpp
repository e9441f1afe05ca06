// Every lock of the forms' buttons ends: a robot move followed by a form
// switch, a tiger strike followed by letting go of a fire button, a croc
// attack cut short by a switch, and switches there and back. Each sequence
// is played on the shipped gameplay scene through the buttons a player
// presses; once the lock times have passed, every button takes touches
// again and the player can switch form and use the moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "game/player/control_lock_ends.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;

const std::string kControls = "/Canvas/ControlCanvas/";
const std::string kRobot = kControls + "PlayerControls/RobotControls/";
const std::string kTiger = kControls + "PlayerControls/TigerControls/";
const std::string kCroc = kControls + "PlayerControls/CrocControls/";
const std::string kPower = kControls + "PowerButtons/";
const std::string kToBeast = kControls + "TransformButtons/ToBeast";
const std::string kToCar = kControls + "TransformButtons/ToCar";
const std::string kToRobot = "/DriveCanvas/ToRobot";

constexpr int kTigerLevel = 6;  // level 7, where the beast power comes
constexpr int kCrocLevel = 9;

// A button as a finger finds it: enabled, and its image (if any) takes
// touches. Whether it is on screen now is the form's business.
std::string Locked(GameplayTest& t, const std::string& path) {
    GameObject& g = t.Object(path);
    Button* b = g.GetComponent<Button>();
    if (!b || !b->interactable) return path + " is disabled";
    if (Image* img = g.GetComponent<Image>()) {
        if (!img->raycastTarget) return path + " ignores touches";
        if (img->color != glm::vec4(1.0f) && img->color.r == 1.0f && img->color.g == 0.0f)
            return path + " is still red";
    }
    return "";
}

void ExpectUnlocked(GameplayTest& t, std::initializer_list<std::string> paths) {
    for (const std::string& p : paths) EXPECT_EQ(Locked(t, p), "");
}

void Press(GameplayTest& t, const std::string& path) {
    Button* b = t.Object(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->isInteractable()) << path;
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
}

void Down(GameplayTest& t, const std::string& path) {
    t.Object(path).GetComponent<Button>()->OnPointerDown();
}
void Up(GameplayTest& t, const std::string& path) {
    t.Object(path).GetComponent<Button>()->OnPointerUp();
}

// A level with every power and move already won.
bool LoadWithEverything(GameplayTest& t, int level) {
    for (int i = 0; i < 4; ++i) {
        t.store().SetInt("RobPower" + std::to_string(i), 1);
        t.store().SetInt("UnlockAnim" + std::to_string(i), 1);
    }
    if (!t.Play(level)) return false;
    t.Advance(0.5);
    return true;
}

bool Is(GameplayTest& t, GameObject* form) {
    return form && form->activeInHierarchy() && t.gm().activePlayer.get() == form &&
           !t.gm().isTransforming;
}

// The robot's moves (the whack and crouch through their power buttons, as
// their own row's buttons open only with the lock), then a form button.
TEST(ControlLocks, EveryLockEndsAfterItsTime) {
    struct Case {
        const char* name;
        int level;
        std::function<void(GameplayTest&)> play;
        std::function<void(GameplayTest&)> check;
    };
    auto robotThenForm = [](const std::string& move, const std::string& form, double after) {
        return [=](GameplayTest& t) {
            Press(t, move);
            t.Advance(after);
            Press(t, form);
            t.Advance(3.5 - after + 3.2);  // the lock and the switch both over
        };
    };
    // Back to the robot from wherever the switch went, then every robot
    // button and both form buttons take touches. The whack's and crouch's own
    // row buttons open with the end of another move's lock.
    auto robotWhole = [](GameplayTest& t) {
        GameManager& gm = t.gm();
        ExpectUnlocked(t, {kRobot + "Stomp", kRobot + "Kick", kToBeast, kToCar});
        if (gm.activePlayer.get() == gm.crocPlayer.get()) {
            ASSERT_TRUE(Is(t, gm.crocPlayer.get()));
            Press(t, kToBeast);
        } else if (gm.activePlayer.get() == gm.carPlayer.get()) {
            ASSERT_TRUE(Is(t, gm.carPlayer.get()));
            Press(t, kToRobot);
        }
        t.Advance(2.6);
        ASSERT_TRUE(Is(t, gm.robotPlayer.get()));
        ExpectUnlocked(t, {kRobot + "Stomp", kRobot + "Kick", kToBeast, kToCar});
        Press(t, kRobot + "Kick");  // and the moves work again
        t.Advance(3.6);
        ExpectUnlocked(t, {kRobot + "Stomp", kRobot + "Kick", kRobot + "Whack",
                           kRobot + "Crouching", kToBeast, kToCar});
    };
    auto tigerStrikeThenLetGo = [](const std::string& strike, const std::string& gun,
                                   double after) {
        return [=](GameplayTest& t) {
            Press(t, kToBeast);
            t.Advance(2.6);
            Down(t, kTiger + gun);
            t.Advance(0.2);
            Press(t, kTiger + strike);
            t.Advance(after);
            Up(t, kTiger + gun);
            t.Advance(3.0 - after + 0.1);
        };
    };
    auto tigerWhole = [](GameplayTest& t) {
        ASSERT_TRUE(Is(t, t.gm().crocPlayer.get()));
        ExpectUnlocked(t, {kTiger + "Right", kTiger + "Left", kTiger + "Leap", kToBeast});
        Press(t, kTiger + "Leap");
        t.Advance(3.1);
        ExpectUnlocked(t, {kTiger + "Right", kTiger + "Left", kTiger + "Leap"});
    };
    const Case cases[] = {
        {"stomp, beast power at 0.5 s", kTigerLevel,
         robotThenForm(kRobot + "Stomp", kPower + "Power2", 0.5), robotWhole},
        {"kick, beast power at 2 s", kTigerLevel,
         robotThenForm(kRobot + "Kick", kPower + "Power2", 2.0), robotWhole},
        {"whack, beast power at 3.4 s", kCrocLevel,
         robotThenForm(kPower + "Power0", kPower + "Power2", 3.4), robotWhole},
        {"crouch, car power at 0.5 s", kCrocLevel,
         robotThenForm(kPower + "Power1", kPower + "Power3", 0.5), robotWhole},
        {"kick, car power at 2 s", kTigerLevel,
         robotThenForm(kRobot + "Kick", kPower + "Power3", 2.0), robotWhole},
        {"stomp, car power at 3.4 s", kCrocLevel,
         robotThenForm(kRobot + "Stomp", kPower + "Power3", 3.4), robotWhole},
        {"stomp, then whack by its power during the lock", kTigerLevel,
         [](GameplayTest& t) {
             Press(t, kRobot + "Stomp");
             t.Advance(1.0);
             Press(t, kPower + "Power0");
             t.Advance(1.0);
             Press(t, kPower + "Power2");
             t.Advance(6.0);
         },
         robotWhole},
        {"tiger right, FIRE let go at 0.5 s", kTigerLevel,
         tigerStrikeThenLetGo("Right", "Fire", 0.5), tigerWhole},
        {"tiger left, MISSILE let go at 1.5 s", kTigerLevel,
         tigerStrikeThenLetGo("Left", "Missile", 1.5), tigerWhole},
        {"tiger leap, GUN 2 let go at 2.9 s", kTigerLevel,
         tigerStrikeThenLetGo("Leap", "Gun2", 2.9), tigerWhole},
        {"tiger right, GUN 2 let go at 2 s", kTigerLevel,
         tigerStrikeThenLetGo("Right", "Gun2", 2.0), tigerWhole},
        {"tiger right, then to the robot and back", kTigerLevel,
         [](GameplayTest& t) {
             Press(t, kToBeast);
             t.Advance(2.6);
             Press(t, kTiger + "Right");
             t.Advance(1.0);
             Press(t, kToBeast);
             t.Advance(2.6);
             Press(t, kToBeast);
             t.Advance(2.6);
         },
         tigerWhole},
        {"croc charge, then to the robot and back", kCrocLevel,
         [](GameplayTest& t) {
             Press(t, kToBeast);
             t.Advance(2.6);
             Press(t, kCroc + "Sweep");
             Press(t, kCroc + "Charge");
             t.Advance(0.1);
             Press(t, kToBeast);
             t.Advance(2.6);
             Press(t, kToBeast);
             t.Advance(2.6);
             t.Advance(10.0);  // the sweep's refill runs on the croc's own time
         },
         [](GameplayTest& t) {
             GameObject* croc = t.gm().crocPlayer.get();
             ASSERT_TRUE(Is(t, croc));
             EXPECT_TRUE(croc->GetComponent<BoxCollider>()->enabled()) << "hit box back on";
             ExpectUnlocked(t, {kCroc + "Sweep", kCroc + "Flame", kCroc + "Charge", kToBeast});
         }},
        {"croc sweep, FIRE and MISSILE let go", kCrocLevel,
         [](GameplayTest& t) {
             Press(t, kToBeast);
             t.Advance(2.6);
             Down(t, kCroc + "Fire");
             Down(t, kCroc + "Missile");
             Press(t, kCroc + "Sweep");
             t.Advance(1.0);
             Up(t, kCroc + "Fire");
             Up(t, kCroc + "Missile");
             t.Advance(9.1);
         },
         [](GameplayTest& t) {
             ExpectUnlocked(t, {kCroc + "Sweep", kCroc + "Flame", kCroc + "Charge", kToBeast});
         }},
        {"every switch there and back", kCrocLevel,
         [](GameplayTest& t) {
             for (const std::string& there : {kToBeast, kToCar}) {
                 Press(t, there);
                 t.Advance(3.1);
                 Press(t, there == kToBeast ? kToBeast : kToRobot);
                 t.Advance(2.6);
             }
         },
         robotWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(LoadWithEverything(t, c.level));
        c.play(t);
        c.check(t);
        EXPECT_EQ(t.engine().activeScene().Service<game::ControlLockEnds>().pending(), 0u);
    }
}

}  // namespace
}  // namespace ss::test
