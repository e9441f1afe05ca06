#include "game/combat/car_damage_common.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/components/mesh_renderer.h"
#include "game/level/game_manager.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/traffic/traffic_vehicle.h"

namespace ss::game {

ss::BoxCollider& AddFittedBox(ss::GameObject& object) {
    auto& box = object.AddComponent<ss::BoxCollider>();
    if (const ss::MeshRenderer* r = object.GetComponent<ss::MeshRenderer>()) {
        box.SetSize(r->size);
        box.SetCenter(r->offset);
    }
    return box;
}

void HoldCar(ss::GameObject& car) {
    if (ss::TrafficVehicle* v = car.GetComponentInParent<ss::TrafficVehicle>()) v->Hold();
}

glm::vec3 ParkingPosition(const ss::TrafficSpawner* spawner) {
    if (spawner) return spawner->parkingPosition();
    if (const GameManager* gm = GameManager::instance) return gm->unusedCar;
    return glm::vec3(0.0f, -500.0f, 0.0f);
}

}  // namespace ss::game
