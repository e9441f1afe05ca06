/*
 * Hands out copies of templates and takes them back for reuse. Spawn wakes a parked copy or
 * instantiates a new one, Release books an end time, Update counts it down and LateUpdate switches
 * off what is due. The entry's inUse and releaseIn carry this state between the calls.
 */
#include "game/combat/spawn_pool.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace ss::game {

SpawnPool::SpawnPool(Scene& scene) : scene_(scene) {
    entries_.reserve(64);
}

GameObject& SpawnPool::Spawn(const GameObject& original, glm::vec3 position, glm::quat rotation) {
    for (Entry& e : entries_) {
        if (e.inUse || e.original.get() != &original) continue;
        GameObject* copy = e.copy.get();
        if (!copy) continue;  // destroyed by someone else; the slot is reused below
        e.inUse = true;
        e.releaseIn = -1.0f;
        // Placed while still off, so it wakes (and its body enters the world)
        // at the muzzle, not where it was parked.
        copy->transform().SetPositionAndRotation(position, rotation);
        copy->SetActive(true);
        return *copy;
    }
    GameObject& copy = scene_.engine().Instantiate(original, position, rotation);
    Entry fresh{Ref<GameObject>(const_cast<GameObject*>(&original)), Ref<GameObject>(&copy), true,
                -1.0f};
    // Taking over the slot of a destroyed copy keeps the list from growing when copies are
    // destroyed outside the pool.
    auto dead = std::find_if(entries_.begin(), entries_.end(),
                             [](const Entry& e) { return !e.copy.get(); });
    if (dead != entries_.end())
        *dead = fresh;
    else
        entries_.push_back(fresh);
    return copy;
}

SpawnPool::Entry* SpawnPool::Find(const GameObject& copy) {
    for (Entry& e : entries_)
        if (e.inUse && e.copy.get() == &copy) return &e;
    return nullptr;
}

void SpawnPool::Release(GameObject& copy, float delay) {
    Entry* e = Find(copy);
    if (!e) {
        scene_.engine().Destroy(copy, delay);
        return;
    }
    delay = std::max(delay, 0.0f);
    // A bullet with 4 seconds left that strikes something asks for 0, and 0 wins; a later request
    // for 1 second would change nothing.
    if (e->releaseIn < 0.0f || delay < e->releaseIn) e->releaseIn = delay;
}

void SpawnPool::Update(float dt) {
    // The clamp matters because LateUpdate parks at exactly 0 and a negative value means not
    // asked: 0.01 left minus a 0.016 step must give 0, not -0.006.
    for (Entry& e : entries_)
        if (e.inUse && e.releaseIn > 0.0f) e.releaseIn = std::max(e.releaseIn - dt, 0.0f);
}

void SpawnPool::LateUpdate(float /*dt*/) {
    // Parking switches objects off, which runs their hooks: index the list,
    // since a hook may spawn and grow it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.inUse || e.releaseIn != 0.0f) continue;
        // The entry is finished before SetActive, as a hook that spawns may grow the list and
        // leave the reference e dangling.
        e.inUse = false;
        e.releaseIn = -1.0f;
        if (GameObject* copy = e.copy.get()) copy->SetActive(false);
    }
}

size_t SpawnPool::parked() const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return !e.inUse && e.copy.get(); }));
}

void LaunchPooled(Behaviour& projectile, float lifetime, float speed) {
    GameObject& g = projectile.gameObject();
    projectile.engine().activeScene().Service<SpawnPool>().Release(g, lifetime);
    // Speed is the size of an impulse, so the resulting velocity depends on the body's mass. A
    // projectile without a Rigidbody gets no push but still has its end booked.
    if (Rigidbody* body = g.GetComponent<Rigidbody>())
        body->AddImpulse(projectile.transform().forward() * speed);
}

}  // namespace ss::game
