#include "game/combat/car_damage.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/combat/car_damage_common.h"
#include "game/ui/ui_manager.h"
#include "kits/traffic/traffic_spawner.h"

namespace ss::game {

void CarDamage::Reflect(ss::TypeBuilder<CarDamage>& t) {
    t.Field("health", &CarDamage::health)
        .Field("blast", &CarDamage::blast)
        .Required()
        .Field("damageMat", &CarDamage::damageMat)
        .Required()
        .State("dead", &CarDamage::dead)
        .Field("destroyPoints", &CarDamage::destroyPoints)
        .State("g", &CarDamage::g)
        .Field("car", &CarDamage::car)
        .Required()
        .Op("ReduceEnemyHealth", &CarDamage::ReduceEnemyHealth)
        .Op("SetTrigger", &CarDamage::SetTrigger)
        .Op("ChangePosition", &CarDamage::ChangePosition);
}

void CarDamage::Awake() {
    addedBox_ = &AddFittedBox(gameObject());
}

void CarDamage::Start() {
    Invoke("SetTrigger", 2.0f);
    tempMaterial = ReadLook(gameObject());
    carMaterials = tempMaterial;
    const ss::MeshRenderer* paint = damageMat.empty() ? nullptr : damageMat[0].get();
    if (!paint) return;
    for (size_t slot = 0; slot < 3 && slot < carMaterials.size(); ++slot)
        carMaterials[slot] = PaintOf(*paint);
}

void CarDamage::SetTrigger() {
    if (ss::BoxCollider* box = addedBox_.get()) box->SetIsTrigger(true);
}

void CarDamage::ReduceEnemyHealth(float damage) {
    ss::log::Info("Reduce Health Car");
    health -= damage;
    if (health > 0.0f || dead) return;
    if (ss::Rigidbody* body = gameObject().GetComponentInParent<ss::Rigidbody>())
        body->SetIsKinematic(true);
    // The wreck stands where it died; the traffic lets go of it.
    if (ss::GameObject* root = car.get()) HoldCar(*root);
    g = engine().FindObjectOfType<ss::TrafficSpawner>();
    if (UIManager* ui = UIManager::instance) ui->AddToReward(destroyPoints);
    dead = true;
    if (ss::GameObject* b = blast.get()) {
        const ss::Transform& at = car ? car->transform() : transform();
        ss::GameObject& copy = engine().Instantiate(*b, at.position(), at.rotation());
        engine().Destroy(copy, 2.0f);
    }
    ApplyLook(gameObject(), carMaterials);
    Invoke("ChangePosition", 3.0f);
}

void CarDamage::ChangePosition() {
    ApplyLook(gameObject(), tempMaterial);
    if (ss::Rigidbody* body = gameObject().GetComponentInParent<ss::Rigidbody>())
        body->SetIsKinematic(false);
    if (ss::GameObject* root = car.get()) root->transform().SetPosition(ParkingPosition(g.get()));
    health = 40.0f;
    dead = false;
}

}  // namespace ss::game
