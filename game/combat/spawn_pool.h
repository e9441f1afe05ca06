#pragma once
// Copies of templates that are spawned and ended many times a second
// (bullets, muzzle flashes, missile blasts). An ended copy is parked
// (switched off) instead of destroyed, and the next spawn of the same
// template takes it back, so a steady stream of fire allocates nothing once
// the pool has grown to the number alive at once. One pool per scene (a
// scene service): it ends with the scene that owns its copies.
#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/scene_service.h"

namespace ss {
class Behaviour;
class GameObject;
class Scene;
}  // namespace ss

namespace ss::game {

class SpawnPool : public SceneService {
  public:
    explicit SpawnPool(Scene& scene);

    // A copy of `original` at that world pose, active. A parked copy of the
    // same template is reused (it wakes again through OnEnable).
    GameObject& Spawn(const GameObject& original, glm::vec3 position, glm::quat rotation);
    // Ends `copy` after `delay` seconds of game time (0: at this frame's
    // end). A copy the pool did not make is destroyed instead. A second
    // call keeps the earlier of the two ends.
    void Release(GameObject& copy, float delay = 0.0f);

    void Update(float dt) override;
    void LateUpdate(float dt) override;

    // Copies the pool holds (in use and parked).
    size_t size() const { return entries_.size(); }
    size_t parked() const;

  private:
    struct Entry {
        Ref<GameObject> original;
        Ref<GameObject> copy;
        bool inUse = false;
        float releaseIn = -1.0f;  // seconds until parked; < 0: not asked
    };
    Entry* Find(const GameObject& copy);

    Scene& scene_;
    std::vector<Entry> entries_;
};

// Sends a pooled projectile off along its forward axis and books its return
// to the pool after `lifetime` seconds (bullets and missiles alike).
void LaunchPooled(Behaviour& projectile, float lifetime, float speed);

}  // namespace ss::game
