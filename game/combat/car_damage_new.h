#pragma once
// The newer traffic car's damage: the script sits on the car's root. Reached
// through contacts on "TrafficCar" objects (bullets, the car's ramming), the
// robot's stomp and crouch, and melee hit volumes touching its child named
// "Player Sensor". Its death reports the points, hides its minimap mark,
// leaves a burnt-out copy where it was and at once sends the car, whole, to
// the parking position with health 40.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class BoxCollider;
class MiniMapMarker;
class Rigidbody;
class TrafficSpawner;
}  // namespace ss

namespace ss::game {

class CarDamageNew : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CarDamageNew>& t);

    void Start() override;

    void ReduceEnemyHealth(float damage);
    void SetTrigger();
    void ChangePosition();
    void PlayerSensor();

    ss::Ref<ss::GameObject> destroyedCar;
    ss::Ref<ss::Rigidbody> rgb;
    ss::Ref<ss::MiniMapMarker> mini_Map;
    float health = 40.0f;
    bool dead = false;
    int destroyPoints = 0;
    ss::Ref<ss::TrafficSpawner> g;
    ss::Ref<ss::Transform> playerSensor;

  private:
    ss::Ref<ss::BoxCollider> addedBox_;
};

}  // namespace ss::game
