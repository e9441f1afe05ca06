// Traffic car damage: which of the two car scripts each damage source
// reaches (by the struck object's tag, the source and the "Player Sensor"
// child's name), four hits of 10 to destroy a car of 40, the newer car's
// sensor moved once, the burnt-out copy and the damaged look, and the
// recycling to the traffic spawner's parking position with health 40.
#include "game/combat/car_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/combat/car_damage_new.h"
#include "game/combat/combat_damage.h"
#include "game/combat/destroy.h"
#include "game/combat/missile_mover.h"
#include "game/combat/player_bullet_mover.h"
#include "game/combat/ram_damage.h"
#include "game/level/game_manager.h"
#include "game/player/player_shooting_controls.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/traffic/traffic_vehicle.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::CarDamage;
using game::CarDamageNew;

constexpr glm::vec3 kParking{0.0f, -500.0f, 0.0f};
const glm::vec4 kPaint{0.2f, 0.4f, 0.8f, 1.0f};
const glm::vec4 kScorch{0.1f, 0.1f, 0.1f, 1.0f};

// An older car as the content builds it: a kinematic root that drives and a
// "Car"-tagged Body part with the script and the paint (body, cabin, boot,
// lamp); and a newer one: the "TrafficCar"-tagged root with the script and
// a "Player Sensor" child.
struct Cars {
    explicit Cars(EnemyLevel& level) : level(level) {
        Scene& s = level.scene();
        spawner = &s.CreateObject("TrafficSpawner").AddComponent<TrafficSpawner>();
        spawner->SetParkingPosition(kParking);
        level.gm->g = spawner;
        level.gm->unusedCar = kParking;
        blast = &s.CreateTemplate("Blast");
        GameObject& scorch = s.CreateTemplate("Scorch");
        scorchPaint = &scorch.AddComponent<MeshRenderer>();
        scorchPaint->color = kScorch;
        wreck = &s.CreateTemplate("Wreck");
    }

    CarDamage& Saloon(glm::vec3 at) {
        Scene& s = level.scene();
        GameObject& root = s.CreateObject("Saloon");
        root.transform().SetPosition(at);
        root.AddComponent<Rigidbody>().SetIsKinematic(true);
        root.AddComponent<TrafficVehicle>();
        GameObject& body = s.CreateObject("Body", &root.transform());
        body.SetTag("Car");
        body.transform().SetLocalPosition({0, 0.8f, 0});
        body.AddComponent<BoxCollider>().SetSize({1.9f, 0.7f, 4.5f});
        auto paint = [&](GameObject& o, glm::vec3 size) {
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            r.size = size;
            r.color = kPaint;
        };
        paint(body, {1.9f, 0.7f, 4.5f});
        for (const char* part : {"Cabin", "Boot", "Lamp"})
            paint(s.CreateObject(part, &body.transform()), {1, 0.3f, 1});
        CarDamage& d = body.AddComponent<CarDamage>();
        d.blast = blast;
        d.damageMat.emplace_back(scorchPaint);
        d.destroyPoints = 10;
        d.car = &root;
        return d;
    }

    CarDamageNew& Hatch(glm::vec3 at) {
        Scene& s = level.scene();
        GameObject& root = s.CreateObject("Hatch");
        root.SetTag("TrafficCar");
        root.transform().SetPosition(at);
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        root.AddComponent<TrafficVehicle>();
        root.AddComponent<BoxCollider>().SetSize({1.85f, 0.8f, 4.0f});
        root.AddComponent<MeshRenderer>().size = {1.85f, 0.8f, 4.0f};
        marker = &root.AddComponent<MiniMapMarker>();
        GameObject& sensor = s.CreateObject("Player Sensor", &root.transform());
        sensor.transform().SetLocalPosition({0, 0.9f, -2.4f});
        BoxCollider& box = sensor.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({1.9f, 1, 0.8f});
        CarDamageNew& d = root.AddComponent<CarDamageNew>();
        d.destroyedCar = wreck;
        d.rgb = &body;
        d.mini_Map = marker;
        d.destroyPoints = 15;
        return d;
    }

    // Copies in the scene (templates are not visited).
    int Count(const std::string& name, GameObject** last = nullptr) {
        int n = 0;
        level.scene().ForEachObject([&](GameObject& g) {
            if (g.name() != name) return;
            ++n;
            if (last) *last = &g;
        });
        return n;
    }

    EnemyLevel& level;
    TrafficSpawner* spawner = nullptr;
    GameObject* blast = nullptr;
    MeshRenderer* scorchPaint = nullptr;
    GameObject* wreck = nullptr;
    MiniMapMarker* marker = nullptr;
};

Collision Hit(GameObject& struck) {
    Collision c;
    c.gameObject = &struck;
    return c;
}

TEST(CarDamageRoutes, EachSourceReachesTheScriptItsTagAndChildNameChoose) {
    EnemyLevel level;
    level.gm->playerHealth = 1e6f;
    Cars cars(level);
    enum Part { SaloonBody, HatchRoot, HatchSensor };
    enum Reach { None, Older, Newer };
    using Strike = std::function<void(GameObject & part, Collider & collider, GameObject & source)>;
    struct Case {
        const char* source;
        Part part;
        const char* tag;  // given to the struck part
        Reach reach;
        Strike strike;
    };
    const Strike bulletContact = [](GameObject& p, Collider&, GameObject& src) {
        src.AddComponent<game::PlayerBulletMover>().OnCollisionEnter(Hit(p));
    };
    const Strike bulletParticle = [](GameObject& p, Collider&, GameObject& src) {
        src.AddComponent<game::PlayerBulletMover>().OnParticleCollision(p);
    };
    const Strike missileContact = [](GameObject& p, Collider&, GameObject& src) {
        src.AddComponent<game::MissileMover>().OnCollisionEnter(Hit(p));
    };
    const Strike missileTrigger = [](GameObject&, Collider& c, GameObject& src) {
        src.AddComponent<game::MissileMover>().OnTriggerEnter(c);
    };
    const Strike killVolume = [](GameObject& p, Collider&, GameObject& src) {
        src.AddComponent<game::Destroy>().OnCollisionEnter(Hit(p));
    };
    const Strike hitVolume = [](GameObject&, Collider& c, GameObject& src) {
        auto& v = src.AddComponent<game::CombatDamage>();
        v.damage = 5.0f;
        v.OnTriggerEnter(c);
    };
    const Strike hitVolumeContact = [](GameObject& p, Collider&, GameObject& src) {
        auto& v = src.AddComponent<game::CombatDamage>();
        v.damage = 5.0f;
        v.OnCollisionEnter(Hit(p));
    };
    const Strike playerCar = [](GameObject& p, Collider&, GameObject& src) {
        src.AddComponent<game::RamDamage>().Ram(p, 12.0f);
    };
    const Strike stomp = [&level](GameObject& p, Collider&, GameObject& src) {
        src.transform().SetPosition(p.transform().position() + glm::vec3(0, 0, 6));
        auto& robot = src.AddComponent<game::PlayerShootingControls>();
        level.engine.RunPendingStarts();
        level.Advance(0.05);  // the car's colliders in the physics world
        robot.StompDamage();
    };
    const Case cases[] = {
        {"bullet contact", HatchRoot, "TrafficCar", Newer, bulletContact},
        {"bullet contact", SaloonBody, "Car", None, bulletContact},
        {"bullet particle", SaloonBody, "TrafficCar", Older, bulletParticle},
        {"bullet particle", SaloonBody, "Car", None, bulletParticle},
        {"missile contact", SaloonBody, "Car", Older, missileContact},
        {"missile contact", HatchRoot, "TrafficCar", None, missileContact},
        {"missile trigger", SaloonBody, "Car", Older, missileTrigger},
        {"kill volume", SaloonBody, "Car", Older, killVolume},
        {"kill volume", HatchRoot, "TrafficCar", None, killVolume},
        {"hit volume", HatchSensor, "Untagged", Newer, hitVolume},
        {"hit volume", HatchRoot, "TrafficCar", Newer, hitVolume},
        {"hit volume", SaloonBody, "Car", None, hitVolume},
        {"hit volume contact", HatchSensor, "Untagged", Newer, hitVolumeContact},
        {"player's car", HatchRoot, "TrafficCar", Newer, playerCar},
        {"player's car", SaloonBody, "Car", Older, playerCar},
        {"stomp", HatchRoot, "TrafficCar", Newer, stomp},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " on " + c.tag +
                     (c.part == HatchSensor ? " (Player Sensor)" : ""));
        x += 60.0f;
        CarDamage& older = cars.Saloon({x, 0, 0});
        CarDamageNew& newer = cars.Hatch({x, 0, 30});
        level.engine.RunPendingStarts();
        GameObject* part = c.part == SaloonBody ? &older.gameObject()
                           : c.part == HatchRoot
                               ? &newer.gameObject()
                               : &newer.transform().Find("Player Sensor")->gameObject();
        part->SetTag(c.tag);
        Collider* collider = part->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        GameObject& source = level.scene().CreateObject("Source");
        c.strike(*part, *collider, source);
        EXPECT_EQ(older.health < 40.0f || older.dead, c.reach == Older);
        EXPECT_EQ(newer.health < 40.0f || newer.dead, c.reach == Newer);
        level.engine.Destroy(source);
        level.engine.Destroy(older.gameObject().transform().parent()->gameObject());
        level.engine.Destroy(newer.gameObject());
        level.Advance(1.0 / 60.0);
    }
}

TEST(CarDamage, FourHitsOfTenDestroyACarOfFortyOnceAndAFifthReportsNothing) {
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "CarDamageNew" : "CarDamage");
        EnemyLevel level;
        Cars cars(level);
        CarDamage* older = newer ? nullptr : &cars.Saloon({0, 0, 0});
        CarDamageNew* hatch = newer ? &cars.Hatch({0, 0, 0}) : nullptr;
        level.engine.RunPendingStarts();
        auto hit = [&] {
            if (older)
                older->ReduceEnemyHealth(10.0f);
            else
                hatch->ReduceEnemyHealth(10.0f);
        };
        const int before = level.ui->currentPoints;
        for (int i = 0; i < 3; ++i) hit();
        EXPECT_EQ(level.ui->currentPoints, before);
        hit();
        const int points = newer ? 15 : 10;
        EXPECT_EQ(level.ui->currentPoints, before + points) << "destroyed on the fourth";
        hit();
        EXPECT_EQ(level.ui->currentPoints, before + points) << "a fifth hit reports nothing";
        EXPECT_EQ(older ? older->health : hatch->health, -10.0f) << "but lowers the health";
    }
}

TEST(CarDamage, TheOlderCarLooksDamagedForThreeSecondsThenParksWhole) {
    EnemyLevel level;
    Cars cars(level);
    CarDamage& car = cars.Saloon({20, 0, 0});
    level.engine.RunPendingStarts();
    GameObject& body = car.gameObject();
    GameObject& root = *car.car;
    auto color = [&](const char* part) {
        GameObject& g = part ? body.transform().Find(part)->gameObject() : body;
        return g.GetComponent<MeshRenderer>()->color;
    };
    const int blastsBefore = cars.Count("Blast");
    car.ReduceEnemyHealth(40.0f);
    EXPECT_TRUE(car.dead);
    EXPECT_TRUE(root.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(root.GetComponent<TrafficVehicle>()->held) << "the traffic lets go of the wreck";
    EXPECT_EQ(color(nullptr), kScorch);
    EXPECT_EQ(color("Cabin"), kScorch);
    EXPECT_EQ(color("Boot"), kScorch);
    EXPECT_EQ(color("Lamp"), kPaint) << "only slots 0 to 2 take the damaged look";
    EXPECT_EQ(cars.Count("Blast"), blastsBefore + 1);

    level.Advance(2.9);
    EXPECT_EQ(color(nullptr), kScorch);
    EXPECT_LT(glm::distance(root.transform().position(), glm::vec3(20, 0, 0)), 0.01f)
        << "where it was destroyed";
    EXPECT_EQ(cars.Count("Blast"), blastsBefore) << "the blast lasts 2 s";
    level.Advance(0.2);
    EXPECT_EQ(color(nullptr), kPaint);
    EXPECT_EQ(color("Cabin"), kPaint);
    EXPECT_LT(glm::distance(root.transform().position(), kParking), 2.0f);
    EXPECT_EQ(car.health, 40.0f);
    EXPECT_FALSE(car.dead);
}

TEST(CarDamage, TheNewerCarLeavesABurntOutCopyAndIsParkedWholeAtOnce) {
    EnemyLevel level;
    Cars cars(level);
    CarDamageNew& car = cars.Hatch({0, 0, 40});
    car.health = 25.0f;  // whatever it starts with, it comes back with 40
    level.engine.RunPendingStarts();
    car.ReduceEnemyHealth(30.0f);
    EXPECT_TRUE(car.dead);
    EXPECT_TRUE(cars.marker->hidden);
    GameObject* wreck = nullptr;
    ASSERT_EQ(cars.Count("Wreck", &wreck), 1);
    EXPECT_LT(glm::distance(wreck->transform().position(), glm::vec3(0, 0, 40)), 0.01f);
    level.Advance(1.0 / 60.0);
    EXPECT_LT(glm::distance(car.transform().position(), kParking), 2.0f);
    EXPECT_EQ(car.health, 40.0f);
    EXPECT_FALSE(car.dead);
    EXPECT_FALSE(car.rgb->isKinematic());
    EXPECT_TRUE(cars.marker->hidden) << "the mark stays hidden after recycling";
    EXPECT_EQ(cars.Count("Wreck"), 1) << "the burnt-out copy stays";

    // Without a spawner the level manager's copy of the parking position.
    car.transform().SetPosition({5, 0, 5});
    level.gm->unusedCar = {10, -300, 10};
    car.ReduceEnemyHealth(40.0f);
    car.g = nullptr;  // as if the scene had none to find
    level.Advance(1.0 / 60.0);
    EXPECT_LT(glm::distance(car.transform().position(), glm::vec3(10, -300, 10)), 0.01f);
}

TEST(CarDamage, TheNewerCarMovesItsSensorOnceAndItsBoxBecomesATrigger) {
    EnemyLevel level;
    Cars cars(level);
    CarDamageNew& car = cars.Hatch({0, 0, 0});
    level.engine.RunPendingStarts();
    Transform& sensor = *car.transform().Find("Player Sensor");
    const glm::vec3 start = sensor.localPosition();
    level.Advance(0.55);
    EXPECT_EQ(car.playerSensor.get(), &sensor) << "found at 0.5 s";
    EXPECT_EQ(sensor.localPosition(), start);
    level.Advance(1.5);  // 2.05 s
    EXPECT_LT(glm::distance(sensor.localPosition(), start + glm::vec3(0, 0, 4.5f)), 1e-4f);
    level.Advance(6.0);
    EXPECT_LT(glm::distance(sensor.localPosition(), start + glm::vec3(0, 0, 4.5f)), 1e-4f)
        << "moved once: the repeating call ended";
    // The added box is a trigger; the car's own solid box stays solid.
    int triggers = 0, solids = 0;
    std::vector<BoxCollider*> boxes;
    car.gameObject().GetComponents(boxes);
    for (BoxCollider* b : boxes) (b->isTrigger() ? triggers : solids) += 1;
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(solids, 1);
}

TEST(CarDamage, ThePlayersCarRammingAHatchDestroysIt) {
    EnemyLevel level;
    Cars cars(level);
    CarDamageNew& hatch = cars.Hatch({0, 0, 20});
    GameObject& ground = level.scene().CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    // The car form's body and ramming as the content has them.
    GameObject& car = level.scene().CreateObject("PlayerCar");
    car.transform().SetPosition({0, 0.5f, 0});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetMass(800.0f);
    car.AddComponent<BoxCollider>().SetSize({2.0f, 0.9f, 4.4f});
    auto& ram = car.AddComponent<game::RamDamage>();
    ram.minSpeed = 6.0f;
    ram.damagePerSpeed = 2.0f;
    level.engine.RunPendingStarts();
    const int points = level.ui->currentPoints;
    body.SetVelocity({0, 0, 25});
    for (int i = 0; i < 120 && !hatch.dead && level.ui->currentPoints == points; ++i)
        level.Advance(1.0 / 60.0);
    EXPECT_EQ(level.ui->currentPoints, points + 15) << "rammed at over 20 m/s: 40 damage";
    EXPECT_EQ(cars.Count("Wreck"), 1);
}

}  // namespace
}  // namespace ss::test
