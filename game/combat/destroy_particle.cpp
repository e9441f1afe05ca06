#include "game/combat/destroy_particle.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

namespace {
constexpr float kBodyHit = 1.0f;
constexpr float kHeadHit = 5.0f;
}  // namespace

void DestroyParticle::Reflect(ss::TypeBuilder<DestroyParticle>& t) {
    t.Field("time", &DestroyParticle::time)
        .Op("Destroy_Particle", &DestroyParticle::Destroy_Particle);
}

// Armed on every wake rather than once at start: a pooled copy wakes again
// on each reuse, and a parked one must not end a later use early.
void DestroyParticle::OnEnable() {
    ended_ = false;
    Invoke("Destroy_Particle", time);
}

void DestroyParticle::OnDisable() {
    CancelInvoke("Destroy_Particle");
}

void DestroyParticle::Destroy_Particle() {
    if (ended_) return;
    ended_ = true;
    engine().activeScene().Service<SpawnPool>().Release(gameObject());
}

void DestroyParticle::OnTriggerEnter(ss::Collider& other) {
    // Already ending (a second entry in the same step): it hurts once.
    if (ended_) return;
    Destroy_Particle();
    const ss::GameObject& struck = other.gameObject();
    // The burning copy itself is what hurts.
    const glm::vec3 from = transform().position();
    if (struck.CompareTag("Player")) {
        DamagePlayer(kBodyHit, from);
    } else if (struck.CompareTag("head")) {
        DamagePlayer(kHeadHit, from);
    }
}

}  // namespace ss::game
