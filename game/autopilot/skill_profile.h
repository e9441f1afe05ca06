#pragma once
// How well the autopilot plays: the expert is the pilot at its best; the
// casual and the novice stand for players who react later, turn the stick
// less far and (the novice) use only the guns and learn the game's rules as
// it teaches them. All of them know only what the screen shows. Playing the
// same levels at each skill tells how hard a level is for whom.
#include <optional>
#include <string_view>

namespace ss::game {

struct SkillProfile {
    const char* name = "expert";
    // Seconds between seeing something and acting on it: its decisions act
    // on what it saw this long ago.
    double reactionDelay = 0.0;
    // The farthest it pushes the stick to turn (1 is a full turn).
    float turnCap = 1.0f;
    // Fires only while its aim is within this many degrees of the target;
    // 0: whenever the guns have locked on (or, unlocked, it faces the
    // target within a few degrees).
    float fireCone = 0.0f;
    // Changes into the beast and the car, and stomps, crouches, kicks and
    // whacks.
    bool formsAndMoves = true;
    // Knows only of what it can see: in line of sight, or a dot on the
    // minimap inside the map's range (with none such, it follows the dots on
    // the map's edge). Every skill does, so that what it wins says what a
    // player can; off, it would know where every enemy is.
    bool seesOnlyShown = true;
    // Walks into soldiers (which fall only to the robot's body) only once the
    // game has taught it; before, it shoots at them like at any enemy.
    bool learnsSoldiers = false;

    static SkillProfile Expert();
    static SkillProfile Casual();
    static SkillProfile Novice();
    // "novice", "casual" or "expert".
    static std::optional<SkillProfile> Named(std::string_view name);
};

}  // namespace ss::game
