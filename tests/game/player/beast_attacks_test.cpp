// The beasts' attacks on a real tank in the shipped gameplay scene (every
// player damage source reaches a tank): the level's beast comes in through the
// switch, a tank stands in reach, and the attack's own button starts it; the
// blow lands from the clip's event or the script's delayed call, through the
// hit volume or the projectiles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/combat/enemy_tank.h"
#include "game/level/game_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyTank;

constexpr int kTigerLevel = 4;  // garden district
constexpr int kCrocLevel = 5;   // harbour district

// The level's beast, switched in from the robot and landed.
GameObject& BecomeBeast(GameplayTest& t) {
    t.Advance(0.5);
    t.gm().Transformation(0);
    t.Advance(2.6);
    GameObject& beast = *t.gm().crocPlayer.get();
    EXPECT_TRUE(beast.activeInHierarchy());
    t.Advance(1.0);
    return beast;
}

// A shipped tank, its centre `ahead` metres in front of the beast and `side`
// to its right, on the beast's ground, facing the way the beast does.
Ref<EnemyTank> TankBefore(GameplayTest& t, GameObject& beast, float ahead, float side) {
    const Transform& b = beast.transform();
    const glm::vec3 at = b.position() + b.forward() * ahead + b.right() * side;
    GameObject* templ = t.engine().activeScene().FindTemplate("Tank");
    EXPECT_NE(templ, nullptr);
    GameObject& s = t.engine().Instantiate(*templ, at, b.rotation());
    t.engine().RunPendingStarts();
    return Ref<EnemyTank>(s.GetComponent<EnemyTank>());
}

void Click(GameplayTest& t, const std::string& button) {
    Button* b = t.Object(button).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isInteractable()) << button;
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
}

void Hold(GameplayTest& t, const std::string& button, double seconds) {
    Button* b = t.Object(button).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << button;
    b->OnPointerDown();
    t.Advance(seconds);
    b->OnPointerUp();
}

TEST(BeastAttacks, EachMainAttackHurtsATankInItsReach) {
    const std::string tiger = "/Canvas/ControlCanvas/PlayerControls/TigerControls/";
    const std::string croc = "/Canvas/ControlCanvas/PlayerControls/CrocControls/";
    struct Case {
        const char* name;
        int level;
        float ahead, side;
        // Starts the attack and lets it play.
        std::function<void(GameplayTest&)> attack;
        double notBefore;  // seconds in which the tank is still unhurt
        double within;     // seconds by which it is hurt
    };
    const Case cases[] = {
        // The paw lands 0.2 s into the strike clip.
        {"tiger right paw", kTigerLevel, 5.5f, 0.0f,
         [&](GameplayTest& t) { Click(t, tiger + "Right"); }, 0.1, 0.5},
        // The leap rushes forward from 0.3 s at 50 m/s with the head's volume on.
        {"tiger leap", kTigerLevel, 16.0f, 0.0f, [&](GameplayTest& t) { Click(t, tiger + "Leap"); },
         0.3, 1.0},
        {"tiger guns", kTigerLevel, 14.0f, 0.0f,
         [&](GameplayTest& t) { Hold(t, tiger + "Fire", 0.1); }, 0.0, 1.0},
        // The charge clip's blow at 0.35 s.
        {"croc charge", kCrocLevel, 6.5f, 0.0f, [&](GameplayTest& t) { Click(t, croc + "Charge"); },
         0.25, 0.8},
        // The flame burns from 1.5 s, ahead of the jaws.
        {"croc flame", kCrocLevel, 9.0f, 0.0f, [&](GameplayTest& t) { Click(t, croc + "Flame"); },
         1.3, 2.0},
        // The sweep's ring hurts all round, beside the croc too.
        {"croc sweep", kCrocLevel, 0.0f, 5.0f, [&](GameplayTest& t) { Click(t, croc + "Sweep"); },
         0.0, 0.5},
        {"croc guns", kCrocLevel, 14.0f, 0.0f,
         [](GameplayTest& t) {
             // The croc's FIRE is a held virtual button the script reads.
             t.engine().input().SetButton("FireBullets", true);
             t.Advance(0.6);
             t.engine().input().SetButton("FireBullets", false);
         },
         0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(t.Play(c.level));
        GameObject& beast = BecomeBeast(t);
        Ref<EnemyTank> tank = TankBefore(t, beast, c.ahead, c.side);
        ASSERT_TRUE(tank);
        t.Advance(0.1);
        const float full = tank->tankHealth;
        ASSERT_GT(full, 0.0f);
        c.attack(t);
        if (c.notBefore > 0.0) {
            t.Advance(c.notBefore);
            ASSERT_TRUE(tank);
            EXPECT_EQ(tank->tankHealth, full) << "not before the blow lands";
        }
        t.Advance(c.within - c.notBefore);
        ASSERT_TRUE(tank);
        EXPECT_LT(tank->tankHealth, full);
    }
}

}  // namespace
}  // namespace ss::test
