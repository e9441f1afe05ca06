#pragma once
// Marks an enemy the robot's guns may lock on to, and the point on it they
// aim at (`center`, in the enemy's own frame: the middle of its figure, so a
// shot at it meets its collider whether the enemy is a tank or a walker).
// Live targets are listed in the scene's AimTargets while they are active,
// so the aim looks through a handful of enemies rather than the whole city.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_service.h"

namespace ss {
template <class T>
class TypeBuilder;
class Scene;
}  // namespace ss

namespace ss::game {

class AimTarget : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<AimTarget>& t);

    void OnEnable() override;
    void OnDisable() override;

    // The aimed-at point in the world.
    glm::vec3 AimPoint() const;

    glm::vec3 center{0.0f, 1.0f, 0.0f};
};

// The scene's live aim targets (a scene service).
class AimTargets : public ss::SceneService {
  public:
    explicit AimTargets(ss::Scene&) {}

    void Add(AimTarget& target);
    void Remove(const AimTarget& target);
    // Every entry may read empty: a target's object can go at any moment.
    const std::vector<ss::Ref<AimTarget>>& targets() const { return targets_; }

  private:
    std::vector<ss::Ref<AimTarget>> targets_;
};

}  // namespace ss::game
