/*
 * Turns the animator's Shoot flag into timed shots: while it holds, frame time adds up in
 * elapsed_, and a full interval is exchanged for one EnemyShoot call.
 */
#include "game/combat/enemy_shoot_animation.h"

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/time/time.h"
#include "game/combat/enemy_robot_shooter.h"

namespace ss::game {

void EnemyShootAnimation::Reflect(ss::TypeBuilder<EnemyShootAnimation>& t) {
    t.Field("animator", &EnemyShootAnimation::animator)
        .Required()
        .Field("shooter", &EnemyShootAnimation::shooter)
        .Required()
        .Field("interval", &EnemyShootAnimation::interval);
}

void EnemyShootAnimation::Update() {
    ss::Animator* anim = animator.get();
    EnemyRobotShooter* gun = shooter.get();
    if (!anim || !gun || !anim->GetBool("Shoot")) {
        elapsed_ = 0.0f;
        return;
    }
    elapsed_ += time().deltaTime;
    if (interval > 0.0f && elapsed_ >= interval) {
        // Subtracting keeps the overshoot: with interval 0.5 and elapsed_ 0.52, 0.02 already
        // counts towards the next shot.
        elapsed_ -= interval;
        gun->EnemyShoot();
    }
}

}  // namespace ss::game
