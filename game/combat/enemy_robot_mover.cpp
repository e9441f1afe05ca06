/*
 * Moves the animator's "Idle" value toward a chosen pose in small steps, rests, then draws another
 * pose, all in one coroutine begun by Start. The coroutine ends when the animator is gone.
 */
#include "game/combat/enemy_robot_mover.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/enemy_robot_shooter.h"

namespace ss::game {

void EnemyRobotMover::Reflect(ss::TypeBuilder<EnemyRobotMover>& t) {
    t.Field("animator", &EnemyRobotMover::animator)
        .Required()
        .Field("maxIdleAnim", &EnemyRobotMover::maxIdleAnim)
        .Op("IdleRandomAnimation", &EnemyRobotMover::IdleRandomAnimation)
        .Op("DisableThings", &EnemyRobotMover::DisableThings);
}

void EnemyRobotMover::Start() {
    StartCoroutine(IdleRandomAnimation());
}

// One endless run instead of a fresh routine per pose: the same frames, and
// no routine frame allocated every 8 seconds.
ss::Routine EnemyRobotMover::IdleRandomAnimation() {
    for (;;) {
        ss::Animator* anim = animator.get();
        if (!anim) co_return;
        for (;;) {
            const float idle = anim->GetFloat("Idle");
            // The cast drops the fraction, so a pose is reached anywhere within its unit: rising
            // from 0 to 2 stops near 2.00, falling from 3 to 1 stops near 1.99.
            const int whole = static_cast<int>(idle);
            if (whole == random_) break;
            anim->SetFloat("Idle", idle + (random_ > whole ? 0.01f : -0.01f));
            co_await ss::NextFrame();
            // The animator may have gone during the wait, so the old pointer is not reused.
            anim = animator.get();
            if (!anim) co_return;
        }
        co_await ss::WaitForSeconds(8.0f);
        // A maxIdleAnim of 3 draws 0, 1 or 2. Drawing the current pose again just adds another 8
        // second hold.
        random_ = maxIdleAnim > 0 ? random().Range(0, maxIdleAnim) : 0;
    }
}

void EnemyRobotMover::DisableThings() {
    if (EnemyRobotShooter* shooter = gameObject().GetComponent<EnemyRobotShooter>())
        if (ss::NavAgent* agent = shooter->agent.get()) agent->SetEnabled(false);
}

}  // namespace ss::game
