// The autopilot's skills as a player would see them play: on the shipped
// gameplay scene, the robot alone at the crossing of the two avenues and one
// enemy put down where the test wants it (its own script switched off, so it
// stands still), the touches each skill makes show how late it reacts, how
// far it pushes the stick, from how far off its aim it fires, which moves
// and forms it uses and what it does with a soldier before and after the
// game has taught it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/autopilot/pilot_touch.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/skill_profile.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/zombie_ai.h"
#include "game/level/game_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::Autopilot;
using game::PilotTouch;
using game::SkillProfile;

enum class Enemy { Soldier, Tank, Zombie };

constexpr const char* kFire = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Fire";
constexpr const char* kStomp = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Stomp";
constexpr const char* kToCar = "/Canvas/ControlCanvas/TransformButtons/ToCar";

// What the pilot did after the enemy appeared.
struct Seen {
    std::optional<double> firstTurn;      // seconds until the first stick push
    float mostStick = 0.0f;               // the farthest stick push
    std::optional<float> firstFireError;  // degrees off the enemy at the first FIRE
    bool walkedAtIt = false;              // pushed the stick forward
    bool stomped = false;
    bool tookTheCar = false;
};

float ErrorTo(const GameObject& robot, glm::vec3 point) {
    glm::vec3 f = robot.transform().forward();
    glm::vec3 to = point - robot.transform().position();
    float d = glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return std::abs(d);
}

Seen Play(const SkillProfile& skill, Enemy enemy, float degrees, float metres, bool taught,
          bool offTheMap, double seconds) {
    GameplayTest t;
    t.engine().random().Seed(1);
    EXPECT_TRUE(t.Load(1));
    if (taught) t.store().SetInt("Taught.Soldier", 1);
    // Untaught stays untaught: the game's own lessons would teach the soldier
    // rule as soon as the soldier came near.
    if (!taught) t.Object("/Canvas/Prompt").SetActive(false);
    // The story is read; the level runs, its first wave 3 s away.
    t.CloseStory();
    GameObject& robot = *t.gm().robotPlayer;
    robot.transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    t.Frames(2);

    const int index = enemy == Enemy::Soldier ? 0 : enemy == Enemy::Tank ? 2 : 3;
    Transform* templ = t.gm().enemies.at(static_cast<size_t>(index)).get();
    EXPECT_NE(templ, nullptr);
    const float a = glm::radians(degrees);
    const glm::vec3 at =
        robot.transform().position() + metres * glm::vec3(std::sin(a), 0.0f, std::cos(a));
    GameObject& foe = t.engine().Instantiate(templ->gameObject(), at, glm::quat(1, 0, 0, 0));
    // It stands where it was put and does not shoot back.
    if (auto* s = foe.GetComponent<game::EnemyFireGrounded>()) s->SetEnabled(false);
    if (auto* s = foe.GetComponent<game::EnemyTank>()) s->SetEnabled(false);
    if (auto* s = foe.GetComponent<game::ZombieAI>()) s->SetEnabled(false);
    if (offTheMap) foe.GetComponent<MiniMapMarker>()->Hide();
    t.Frames(1);

    Autopilot pilot(2, skill);
    Seen seen;
    const glm::vec3 aimAt = at + glm::vec3(0.0f, enemy == Enemy::Soldier ? 1.0f : 2.0f, 0.0f);
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        std::vector<PilotTouch> touches;
        pilot.Decide(t.engine(), touches);
        for (const PilotTouch& touch : touches) {
            app::SendPilotTouch(t.engine(), touch);
            if (touch.kind == PilotTouch::Kind::Axis && touch.name == "Horizontal" &&
                touch.value != 0.0f) {
                if (!seen.firstTurn) seen.firstTurn = frame * kFrame;
                seen.mostStick = std::max(seen.mostStick, std::abs(touch.value));
            }
            if (touch.kind == PilotTouch::Kind::Axis && touch.name == "Vertical" &&
                touch.value > 0.0f)
                seen.walkedAtIt = true;
            if (touch.kind == PilotTouch::Kind::Hold && touch.name == kFire && !seen.firstFireError)
                seen.firstFireError = ErrorTo(robot, aimAt);
            if (touch.kind == PilotTouch::Kind::Press && touch.name == kStomp) seen.stomped = true;
            if (touch.kind == PilotTouch::Kind::Press && touch.name == kToCar)
                seen.tookTheCar = true;
        }
        t.Frames(1);
    }
    return seen;
}

TEST(AutopilotSkill, EachSkillReactsTurnsFiresAndMovesAsItsProfileSays) {
    const SkillProfile expert = SkillProfile::Expert(), casual = SkillProfile::Casual(),
                       novice = SkillProfile::Novice();
    enum class Fire { Unchecked, Never, WithinCone, OffCone };
    struct Setup {
        const char* what;
        const SkillProfile& skill;
        Enemy enemy;
        float degrees = 0, metres = 0;
        bool taught = false;
        bool offTheMap = false;  // its minimap dot hidden
    };
    // What it must do; a negative reaction and a stick of 0 go unchecked.
    struct Expect {
        double reaction = -1;
        float stick = 0;
        Fire fire = Fire::Unchecked;
        std::optional<bool> walks = std::nullopt, stomps = std::nullopt, car = std::nullopt;
    };
    struct Case {
        Setup at;
        Expect want;
    };
    using F = Fire;
    using E = Enemy;
    const Case cases[] = {
        // Far off to the side: the stick answers at once, a quarter or
        // four tenths of a second late, and no farther than the skill's cap.
        {{"expert turns", expert, E::Zombie, 60, 10}, {.reaction = 0.0, .stick = 1.0f}},
        {{"casual turns", casual, E::Zombie, 60, 10}, {.reaction = 0.25, .stick = 0.8f}},
        {{"novice turns", novice, E::Zombie, 60, 10}, {.reaction = 0.4, .stick = 0.6f}},
        // 15 degrees off: inside the guns' lock-on, outside a novice's eye.
        {{"expert fires on lock-on", expert, E::Zombie, 15, 20}, {.fire = F::OffCone}},
        {{"casual fires on lock-on", casual, E::Zombie, 15, 20}, {.fire = F::OffCone}},
        {{"novice fires once aimed", novice, E::Zombie, 15, 20}, {.fire = F::WithinCone}},
        // A tank within a stomp's reach: the novice has no moves.
        {{"expert stomps", expert, E::Tank, 0, 12}, {.stomps = true}},
        {{"casual stomps", casual, E::Tank, 0, 12}, {.stomps = true}},
        {{"novice shoots", novice, E::Tank, 0, 12}, {.fire = F::WithinCone, .stomps = false}},
        // Far down the avenue: the car, but not for a novice, who walks.
        {{"expert drives", expert, E::Zombie, 0, 140}, {.car = true}},
        {{"novice walks", novice, E::Zombie, 0, 140}, {.walks = true, .car = false}},
        // Behind the buildings, beyond the minimap's range and without its
        // dot: nothing on the screen shows it, so no skill knows of it, the
        // expert included; each stands.
        {{"expert does not see", expert, E::Zombie, 45, 141, false, true},
         {.fire = F::Never, .walks = false, .car = false}},
        {{"casual does not see", casual, E::Zombie, 45, 141, false, true},
         {.fire = F::Never, .walks = false, .car = false}},
        {{"novice does not see", novice, E::Zombie, 45, 141, false, true},
         {.fire = F::Never, .walks = false}},
        // A soldier falls only to the robot's body: walked into by whoever
        // knows it, shot at by a novice the game has not yet taught.
        {{"expert walks into a soldier", expert, E::Soldier, 0, 20},
         {.fire = F::Never, .walks = true}},
        {{"untaught novice shoots a soldier", novice, E::Soldier, 0, 20},
         {.fire = F::WithinCone, .walks = false}},
        {{"taught novice walks into a soldier", novice, E::Soldier, 0, 20, true},
         {.fire = F::Never, .walks = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.what);
        const Seen s = Play(c.at.skill, c.at.enemy, c.at.degrees, c.at.metres, c.at.taught,
                            c.at.offTheMap, 2.0);
        if (c.want.fire == F::Never && c.want.walks == false) {
            EXPECT_FALSE(s.firstTurn.has_value()) << *s.firstTurn;
        }
        if (c.want.reaction >= 0.0) {
            ASSERT_TRUE(s.firstTurn.has_value());
            EXPECT_GE(*s.firstTurn, c.want.reaction - 1e-6);
            EXPECT_LE(*s.firstTurn, c.want.reaction + 2.5 * kFrame);
        }
        if (c.want.stick > 0.0f) {
            EXPECT_FLOAT_EQ(s.mostStick, c.want.stick);
        }
        switch (c.want.fire) {
            case F::Unchecked:
                break;
            case F::Never:
                EXPECT_FALSE(s.firstFireError.has_value()) << *s.firstFireError;
                break;
            case F::WithinCone:
                ASSERT_TRUE(s.firstFireError.has_value());
                EXPECT_LT(*s.firstFireError, 10.0f);
                break;
            case F::OffCone:
                ASSERT_TRUE(s.firstFireError.has_value());
                EXPECT_GT(*s.firstFireError, 10.0f);
                break;
        }
        if (c.want.walks) {
            EXPECT_EQ(s.walkedAtIt, *c.want.walks);
        }
        if (c.want.stomps) {
            EXPECT_EQ(s.stomped, *c.want.stomps);
        }
        if (c.want.car) {
            EXPECT_EQ(s.tookTheCar, *c.want.car);
        }
    }
}

}  // namespace
}  // namespace ss::test
