#include "game/player/twin_muzzle_volley.h"

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

void TwinMuzzleVolley(Engine& engine, const Ref<GameObject>& projectile,
                      const Ref<GameObject>& flash, const std::vector<Ref<Transform>>& muzzles) {
    if (muzzles.size() < 2) return;
    Transform* m0 = muzzles[0].get();
    Transform* m1 = muzzles[1].get();
    if (!m0 || !m1) return;
    SpawnPool& pool = engine.activeScene().Service<SpawnPool>();
    if (GameObject* p = projectile.get()) {
        pool.Spawn(*p, m0->position(), m0->rotation());
        pool.Spawn(*p, m1->position(), m1->rotation());
    }
    if (GameObject* f = flash.get()) {
        pool.Release(pool.Spawn(*f, m0->position(), m0->rotation()), 1.0f);
        pool.Release(pool.Spawn(*f, m1->position(), m1->rotation()), 1.0f);
    }
}

}  // namespace ss::game
