#include "game/combat/car_damage_new.h"

#include <glm/vec3.hpp>

#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/combat/car_damage_common.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "kits/traffic/traffic_spawner.h"

namespace ss::game {

void CarDamageNew::Reflect(ss::TypeBuilder<CarDamageNew>& t) {
    t.Field("destroyedCar", &CarDamageNew::destroyedCar)
        .Required()
        .Field("rgb", &CarDamageNew::rgb)
        .Required()
        .Field("mini_Map", &CarDamageNew::mini_Map)
        .Field("health", &CarDamageNew::health)
        .State("dead", &CarDamageNew::dead)
        .Field("destroyPoints", &CarDamageNew::destroyPoints)
        .State("g", &CarDamageNew::g)
        .State("playerSensor", &CarDamageNew::playerSensor)
        .Op("ReduceEnemyHealth", &CarDamageNew::ReduceEnemyHealth)
        .Op("SetTrigger", &CarDamageNew::SetTrigger)
        .Op("ChangePosition", &CarDamageNew::ChangePosition)
        .Op("PlayerSensor", &CarDamageNew::PlayerSensor);
}

void CarDamageNew::Start() {
    addedBox_ = &AddFittedBox(gameObject());
    if (GameManager* gm = GameManager::instance) g = gm->g;
    Invoke("SetTrigger", 2.0f);
    InvokeRepeating("PlayerSensor", 0.5f, 1.5f);
}

void CarDamageNew::SetTrigger() {
    if (ss::BoxCollider* box = addedBox_.get()) box->SetIsTrigger(true);
}

void CarDamageNew::PlayerSensor() {
    ss::Transform* sensor = playerSensor.get();
    if (!sensor) {
        playerSensor = transform().Find("Player Sensor");
        return;
    }
    sensor->SetLocalPosition(sensor->localPosition() + glm::vec3(0.0f, 0.0f, 4.5f));
    CancelInvoke();
}

void CarDamageNew::ReduceEnemyHealth(float damage) {
    health -= damage;
    if (health > 0.0f || dead) return;
    if (ss::Rigidbody* body = rgb.get()) body->SetIsKinematic(true);
    HoldCar(gameObject());
    g = engine().FindObjectOfType<ss::TrafficSpawner>();
    if (UIManager* ui = UIManager::instance) ui->AddToReward(destroyPoints);
    dead = true;
    if (ss::MiniMapMarker* marker = mini_Map.get()) marker->Hide();
    Invoke("ChangePosition", 0.0f);
    if (ss::GameObject* wreck = destroyedCar.get())
        engine().Instantiate(*wreck, transform().position(), transform().rotation());
}

void CarDamageNew::ChangePosition() {
    if (ss::Rigidbody* body = rgb.get()) body->SetIsKinematic(false);
    transform().SetPosition(ParkingPosition(g.get()));
    health = 40.0f;
    dead = false;
}

}  // namespace ss::game
