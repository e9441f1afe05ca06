#pragma once
// What the autopilot tells apart among what it fights, and what each kind
// falls to.
#include "game/autopilot/target_choice.h"

namespace ss {
class GameObject;
}

namespace ss::game::pilot {

// A stomp's area is 20 m round the robot; the pilot stomps from inside that.
inline constexpr float kStompWithin = 17.0f;

// The kind of an aim target (or a soldier) by its enemy script.
FoeKind KindOf(const GameObject& g);
// What the robot's guns hurt (a soldier falls only to its body, a traffic
// car's body sits under their line).
bool Shootable(FoeKind kind);
// What a stomp's 20 m reach ends: robot shooters, tanks and hatchbacks.
bool Stompable(FoeKind kind);

}  // namespace ss::game::pilot
