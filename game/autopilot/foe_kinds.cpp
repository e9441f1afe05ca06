#include "game/autopilot/foe_kinds.h"

#include "engine/core/game_object.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/zombie_ai.h"

namespace ss::game::pilot {

FoeKind KindOf(const GameObject& g) {
    if (g.GetComponent<EnemyTank>()) return FoeKind::Tank;
    if (g.GetComponent<EnemyRobotShooter>()) return FoeKind::RobotShooter;
    if (g.GetComponent<ZombieAI>()) return FoeKind::Zombie;
    return FoeKind::Soldier;
}

bool Shootable(FoeKind kind) {
    return kind == FoeKind::RobotShooter || kind == FoeKind::Tank || kind == FoeKind::Zombie;
}

bool Stompable(FoeKind kind) {
    return kind == FoeKind::RobotShooter || kind == FoeKind::Tank || kind == FoeKind::TrafficCar;
}

}  // namespace ss::game::pilot
