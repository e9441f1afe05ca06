#pragma once
// What the two traffic car scripts share: the box collider they add to
// their object (sized to its own renderer, as a box fitted to the drawn
// shape), the traffic's hold on a destroyed car and the parking position.
#include <glm/vec3.hpp>

namespace ss {
class BoxCollider;
class GameObject;
class TrafficSpawner;
}  // namespace ss

namespace ss::game {

ss::BoxCollider& AddFittedBox(ss::GameObject& object);
// Stop the traffic driving the car whose root is `car` (a wreck stands).
void HoldCar(ss::GameObject& car);
// The spawner's parking position, or the level manager's copy of it.
glm::vec3 ParkingPosition(const ss::TrafficSpawner* spawner);

}  // namespace ss::game
