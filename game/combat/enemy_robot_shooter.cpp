#include "game/combat/enemy_robot_shooter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_robot_mover.h"
#include "game/combat/spawn_pool.h"
#include "game/combat/way_points.h"
#include "game/level/game_manager.h"

namespace ss::game {

namespace {

// The child of a player form the robot aims at: the car's first child, the
// other forms' fifth. Null when the form has no such child.
ss::Transform* AimChild(ss::GameObject& form) {
    ss::Transform& t = form.transform();
    const int slot = form.name() == "PlayerCar" ? 0 : 4;
    return slot < t.childCount() ? t.GetChild(slot) : nullptr;
}

// Gives callers one pointer to test, whether it is the mover or its animator that is missing.
ss::Animator* AnimatorOf(const ss::Ref<EnemyRobotMover>& mover) {
    EnemyRobotMover* m = mover.get();
    return m ? m->animator.get() : nullptr;
}

}  // namespace

void EnemyRobotShooter::Reflect(ss::TypeBuilder<EnemyRobotShooter>& t) {
    t.Field("rgb", &EnemyRobotShooter::rgb)
        .Field("wayPoint", &EnemyRobotShooter::wayPoint)
        .Required()
        .Field("bulletParticle", &EnemyRobotShooter::bulletParticle)
        .Required()
        .Field("bulletSpawnPoint", &EnemyRobotShooter::bulletSpawnPoint)
        .Required()
        .Field("bulletSpeed", &EnemyRobotShooter::bulletSpeed)
        .Field("targetOther", &EnemyRobotShooter::targetOther)
        .Field("playerTarget", &EnemyRobotShooter::playerTarget)
        .Field("isWalker", &EnemyRobotShooter::isWalker)
        .Field("agent", &EnemyRobotShooter::agent)
        .Field("eRM", &EnemyRobotShooter::eRM)
        .Required()
        .Field("isTarget", &EnemyRobotShooter::isTarget)
        .Field("eFG", &EnemyRobotShooter::eFG)
        .Required()
        .Op("WalkingWayPoints", &EnemyRobotShooter::WalkingWayPoints)
        .Op("AttackPlayer", &EnemyRobotShooter::AttackPlayer)
        .Op("EnemyShoot", &EnemyRobotShooter::EnemyShoot)
        .Op("DisableThings", &EnemyRobotShooter::DisableThings);
}

void EnemyRobotShooter::Start() {
    once_ = false;
    if (WayPoints* points = wayPoint.get()) {
        // Clearing comes before the manager is looked up, so without a spawn container the list
        // ends up empty and the robot does not patrol.
        points->wP.clear();
        GameManager* gm = GameManager::instance;
        if (ss::Transform* container = gm ? gm->spawnPoints.get() : nullptr)
            for (int i = 0; i < container->childCount(); ++i)
                points->wP.emplace_back(container->GetChild(i));
    }
    if (!once_) {
        Invoke("WalkingWayPoints", 4.0f);
        once_ = true;
    }
    // This tick sets the robot's reaction rate: destination, speed and facing are updated by it,
    // not on every frame.
    InvokeRepeating("WalkingWayPoints", 1.0f, 1.0f);
}

// The target follows the player across forms, in the same child slot that
// detection uses; an unknown form name keeps the last target.
void EnemyRobotShooter::Update() {
    // Only an existing target is replaced; the first comes from OnTriggerEnter or the playerTarget
    // field. A target taken from targetOther is also replaced here once a known player form with
    // an aim child is active.
    if (!playerTarget.get()) return;
    GameManager* gm = GameManager::instance;
    ss::GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    if (!form) return;
    const std::string& name = form->name();
    if (name != "Robot" && name != "Rhino" && name != "PlayerCar") return;
    if (ss::Transform* aim = AimChild(*form)) playerTarget = aim;
}

void EnemyRobotShooter::OnTriggerEnter(ss::Collider& other) {
    ss::GameObject& entering = other.gameObject();
    if (entering.CompareTag("Player")) {
        isTarget = true;
        isWalker = true;
        // If the form has no aim child, isTarget is still set but playerTarget keeps its old
        // value; AttackPlayer does nothing while that is null.
        if (ss::Transform* aim = AimChild(entering)) playerTarget = aim;
        // Detection happens once.
        if (ss::SphereCollider* sphere = gameObject().GetComponent<ss::SphereCollider>())
            sphere->SetEnabled(false);
    } else if (ss::Transform* other_target = targetOther.get()) {
        // With targetOther set, an entering object without the "Player" tag sends the robot after
        // targetOther, not after the object itself. The sphere stays on, so the player can still
        // be detected later.
        playerTarget = other_target;
        isTarget = true;
    }
}

void EnemyRobotShooter::WalkingWayPoints() {
    // This comes before the agent test so that the health bar is refreshed even for a robot with
    // no agent.
    if (EnemyFireGroundedRobot* health = eFG.get()) health->MyUpdate();
    ss::NavAgent* nav = agent.get();
    if (!nav) return;
    if (isTarget) {
        AttackPlayer();
        return;
    }
    ss::Animator* anim = AnimatorOf(eRM);
    if (anim) {
        // Both flags drop first, and "StartWalk" is raised again only if the patrol goes ahead, so
        // a robot with no waypoints or with isWalker off stands still in its animation.
        anim->SetBool("Shoot", false);
        anim->SetBool("StartWalk", false);
    }
    WayPoints* points = wayPoint.get();
    if (!points || points->wP.empty() || !isWalker) return;
    const int count = static_cast<int>(points->wP.size());
    // The index may lie past the end if the list has become shorter, so it restarts at the first
    // point.
    if (random_ >= count) random_ = 0;
    nav->SetAcceleration(8.0f);
    if (anim) anim->SetBool("StartWalk", true);
    nav->SetSpeed(2.5f);
    ss::Transform* point = points->wP[random_].get();
    if (point && nav->isOnNavMesh()) nav->SetDestination(point->position());
    // The count test keeps the draw below from getting an empty range: with a single point there
    // is no other to choose.
    if (point && glm::distance(transform().position(), point->position()) < kAttackRange &&
        count > 1) {
        // Uniform over the other points: draw among count - 1 and skip ours.
        int next = random().Range(0, count - 1);
        // With 4 points and random_ at 1, the draw gives 0, 1 or 2; 0 stays, while 1 and 2 become
        // 2 and 3, so point 1 is not chosen again.
        if (next >= random_) ++next;
        random_ = next;
    }
    // The index may just have changed, so the point is read again and the agent heads for the new
    // one in this tick instead of waiting for the next.
    point = points->wP[random_].get();
    if (point && nav->isOnNavMesh()) nav->SetDestination(point->position());
}

void EnemyRobotShooter::AttackPlayer() {
    ss::Animator* anim = AnimatorOf(eRM);
    ss::NavAgent* nav = agent.get();
    if (anim && anim->GetBool("Electricuted")) {
        anim->SetBool("Shoot", false);
        return;
    }
    ss::Transform* target = playerTarget.get();
    if (!target || !nav) return;
    const float d = glm::distance(transform().position(), target->position());
    if (d > kAttackRange) {
        if (nav->isOnNavMesh()) {
            nav->SetDestination(target->position());
            nav->SetIsStopped(false);
        }
        if (anim) {
            anim->SetBool("StartWalk", true);
            anim->SetBool("Shoot", false);
            anim->SetFloat("Move", 1.0f);
        }
        nav->SetSpeed(10.0f);
        nav->SetAcceleration(8.0f);
    } else if (d < kAttackRange) {
        if (nav->isOnNavMesh()) {
            nav->SetIsStopped(true);
            nav->SetAcceleration(100.0f);
        }
        EnemyFireGroundedRobot* health = eFG.get();
        if (health && health->enemyHealth > 0.0f) {
            if (anim) {
                anim->SetBool("StartWalk", false);
                anim->SetFloat("Move", 0.0f);
                anim->SetBool("Shoot", true);
            }
            // Turn about the vertical only: a walker leaning at a target
            // above it would tip its body off its feet.
            glm::vec3 look = target->position();
            look.y = transform().position().y;
            if (glm::distance(look, transform().position()) > 1e-4f) transform().LookAt(look);
            // The gun itself points at the target, above or below it.
            ss::Transform* muzzle = bulletSpawnPoint.get();
            if (muzzle && glm::distance(target->position(), muzzle->position()) > 1e-3f)
                muzzle->LookAt(target->position());
        }
    }
    GameManager* gm = GameManager::instance;
    if (gm && gm->gameOver && anim) anim->SetBool("Shoot", false);
}

void EnemyRobotShooter::EnemyShoot() {
    ss::GameObject* shot = bulletParticle.get();
    ss::Transform* muzzle = bulletSpawnPoint.get();
    if (!shot || !muzzle) return;
    // The copy is spawned with the identity rotation; only its velocity follows the muzzle's
    // forward direction.
    ss::GameObject& copy = engine().activeScene().Service<SpawnPool>().Spawn(
        *shot, muzzle->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (ss::Rigidbody* body = copy.GetComponent<ss::Rigidbody>())
        body->SetVelocity(muzzle->forward() * bulletSpeed);
}

void EnemyRobotShooter::DisableThings() {
    if (ss::NavAgent* nav = agent.get()) nav->SetEnabled(false);
    if (ss::Rigidbody* body = rgb.get()) {
        // A kinematic body does not respond to impulses, so this must come before the two pushes
        // that throw the robot backward and up.
        body->SetIsKinematic(false);
        body->AddImpulse(-transform().forward() * 5.0f);
        body->AddImpulse(transform().up() * 5.0f);
    }
    // This takes the normal damage route, so it has no effect before isTarget is set, and a robot
    // with 600 health would be left with 100.
    if (EnemyFireGroundedRobot* health = eFG.get()) health->ReduceEnemyHealth(500.0f);
}

}  // namespace ss::game
