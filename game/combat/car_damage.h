#pragma once
// The older traffic car's damage: the script sits on the car's body part,
// the car root that drives is `car`. Reached through the tag "Car" (missiles,
// kill volumes) and through particle strikes. Its death reports the points,
// leaves a blast, paints the car with the damaged look for 3 seconds where
// it died, then sends the car, whole, to the traffic spawner's parking
// position with health 40 for the traffic to reuse.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/combat/car_look.h"

namespace ss {
template <class T>
class TypeBuilder;
class BoxCollider;
class MeshRenderer;
class TrafficSpawner;
}  // namespace ss

namespace ss::game {

class CarDamage : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CarDamage>& t);

    void Awake() override;
    void Start() override;

    void ReduceEnemyHealth(float damage);
    void SetTrigger();
    void ChangePosition();

    float health = 40.0f;
    ss::Ref<ss::GameObject> blast;
    // Slot 0 is the damaged look (a renderer, usually in a template).
    std::vector<ss::Ref<ss::MeshRenderer>> damageMat;
    bool dead = false;
    CarLook carMaterials;
    CarLook tempMaterial;
    int destroyPoints = 0;
    ss::Ref<ss::TrafficSpawner> g;
    ss::Ref<ss::GameObject> car;

  private:
    ss::Ref<ss::BoxCollider> addedBox_;
};

}  // namespace ss::game
