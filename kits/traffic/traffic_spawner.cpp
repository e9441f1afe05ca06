#include "kits/traffic/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "kits/traffic/traffic_vehicle.h"

namespace ss {

namespace {

glm::quat Heading(glm::vec2 d) {
    return glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0, 1, 0));
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TrafficSpawner::TrafficSpawner() = default;
TrafficSpawner::~TrafficSpawner() = default;

TrafficSpawner::TrafficSpawner(const TrafficSpawner& other)
    : Behaviour(other),
      roads(other.roads),
      carTemplates(other.carTemplates),
      population(other.population),
      poolSize(other.poolSize),
      focus(other.focus),
      spawnMinDistance(other.spawnMinDistance),
      spawnMaxDistance(other.spawnMaxDistance),
      despawnDistance(other.despawnDistance),
      stuckSeconds(other.stuckSeconds),
      cruiseSpeed(other.cruiseSpeed),
      roadHeight(other.roadHeight),
      probeHeight(other.probeHeight),
      seed(other.seed),
      parkingPosition_(other.parkingPosition_) {}

void TrafficSpawner::Reflect(TypeBuilder<TrafficSpawner>& t) {
    t.Property("parkingPosition", &TrafficSpawner::parkingPosition,
               &TrafficSpawner::SetParkingPosition)
        .Field("roads", &TrafficSpawner::roads)
        .Field("carTemplates", &TrafficSpawner::carTemplates)
        .Field("population", &TrafficSpawner::population)
        .Within(0, 256)
        .Field("poolSize", &TrafficSpawner::poolSize)
        .Within(0, 256)
        .Field("focus", &TrafficSpawner::focus)
        .Field("spawnMinDistance", &TrafficSpawner::spawnMinDistance)
        .Field("spawnMaxDistance", &TrafficSpawner::spawnMaxDistance)
        .Field("despawnDistance", &TrafficSpawner::despawnDistance)
        .Field("stuckSeconds", &TrafficSpawner::stuckSeconds)
        .Field("cruiseSpeed", &TrafficSpawner::cruiseSpeed)
        .Field("roadHeight", &TrafficSpawner::roadHeight)
        .Field("probeHeight", &TrafficSpawner::probeHeight)
        .Field("seed", &TrafficSpawner::seed)
        .Property("activeCars", &TrafficSpawner::activeCars)
        .Property("parkedCars", &TrafficSpawner::parkedCars)
        .Op("SetPopulation", &TrafficSpawner::SetPopulation);
}

int TrafficSpawner::activeCars() const {
    return flow_ ? flow_->activeCount() : 0;
}

int TrafficSpawner::parkedCars() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.parked && s.object ? 1 : 0;
    return n;
}

GameObject* TrafficSpawner::car(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<size_t>(slot)].object.get();
}

bool TrafficSpawner::BuildGraph() {
    std::vector<RoadStrip> strips;
    if (GameObject* r = roads.get()) {
        std::vector<MeshRenderer*> renderers;
        r->GetComponents(renderers);
        for (Transform* child : r->transform().children())
            child->gameObject().GetComponents(renderers);
        for (const MeshRenderer* m : renderers) {
            if (m->shape() != PrimitiveShape::Box && m->mesh != "Box" && m->mesh != "box") continue;
            const Transform& t = m->transform();
            const glm::vec3 scale = t.lossyScale();
            const glm::vec3 centre = t.TransformPoint(m->offset);
            const glm::vec2 size(std::abs(m->size.x * scale.x), std::abs(m->size.z * scale.z));
            // Centre lines and other markings are not roads.
            if (std::min(size.x, size.y) < 2.0f) continue;
            strips.push_back({glm::vec2(centre.x, centre.z), size});
        }
    }
    LaneGraphSettings settings;
    settings.cruiseSpeed = cruiseSpeed;
    std::string error;
    if (!graph_.Build(strips, settings, &error)) {
        log::Error(gameObject().Path() + ": TrafficSpawner: " + error + "; no traffic");
        return false;
    }
    return true;
}

void TrafficSpawner::MakePool() {
    std::vector<GameObject*> templates;
    for (const Ref<GameObject>& t : carTemplates)
        if (t) templates.push_back(t.get());
    if (templates.empty()) return;
    const int count = std::max(poolSize, 0);
    slots_.reserve(static_cast<size_t>(count));
    spareOrder_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const GameObject& original = *templates[static_cast<size_t>(i) % templates.size()];
        GameObject& copy = engine().Instantiate(original, parkingPosition_, glm::quat(1, 0, 0, 0));
        Slot s;
        s.object = &copy;
        TrafficVehicle* v = copy.GetComponent<TrafficVehicle>();
        if (!v) v = &copy.AddComponent<TrafficVehicle>();
        v->slot = i;
        s.vehicle = v;
        s.body = copy.GetComponent<Rigidbody>();
        copy.SetActive(false);
        slots_.push_back(s);
        spareOrder_.push_back(i);
    }
}

void TrafficSpawner::Start() {
    random_.Seed(static_cast<uint64_t>(seed));
    if (!BuildGraph() || graph_.roadLanes().empty()) return;
    TrafficFlowSettings settings;
    MakePool();
    flow_ = std::make_unique<TrafficFlow>(graph_, settings, static_cast<int>(slots_.size()));
}

glm::vec3 TrafficSpawner::FocusPoint() const {
    if (const Transform* f = focus.get()) return f->position();
    return eye_;
}

bool TrafficSpawner::Visible(const glm::vec3& p) const {
    if (!haveEye_) return false;
    const glm::vec3 to = p - eye_;
    const float d = glm::length(to);
    if (d < 15.0f) return true;
    if (d > 300.0f) return false;
    return glm::dot(to / d, look_) > cosHalfView_;
}

void TrafficSpawner::Park(int slot) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    flow_->Remove(slot);
    if (GameObject* o = s.object.get()) {
        o->transform().SetPosition(parkingPosition_);
        o->SetActive(false);
    }
    if (TrafficVehicle* v = s.vehicle.get()) v->held = false;
    if (!s.parked) {
        s.parked = true;
        spareOrder_.push_back(slot);
    }
}

void TrafficSpawner::Place(int slot) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    GameObject* o = s.object.get();
    if (!o) return;
    const LanePoint p = flow_->Pose(slot);
    const glm::vec3 at(p.position.x, roadHeight, p.position.y);
    o->transform().SetPositionAndRotation(at, Heading(p.direction));
    s.placed = at;
    if (TrafficVehicle* v = s.vehicle.get()) {
        const float r = std::max(v->wheelRadius, 0.05f);
        const glm::quat roll = glm::angleAxis(flow_->car(slot).odometer / r, glm::vec3(1, 0, 0));
        for (const Ref<Transform>& w : v->wheels)
            if (Transform* wt = w.get()) wt->SetLocalRotation(roll);
    }
}

bool TrafficSpawner::TrySpawn(int slot, const glm::vec3& at) {
    const std::vector<int>& lanes = graph_.roadLanes();
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int lane =
            lanes[static_cast<size_t>(random_.Range(0, static_cast<int>(lanes.size())))];
        const float s = random_.Range(0.0f, graph_.lane(lane).length());
        const LanePoint p = graph_.Sample(lane, s);
        const glm::vec3 world(p.position.x, roadHeight, p.position.y);
        const float d = FlatDistance(world, at);
        if (d < spawnMinDistance || d > spawnMaxDistance || Visible(world)) continue;
        if (!flow_->Place(slot, lane, s, graph_.lane(lane).maxSpeed * 0.6f, random_)) continue;
        Slot& sl = slots_[static_cast<size_t>(slot)];
        sl.parked = false;
        if (TrafficVehicle* v = sl.vehicle.get()) v->held = false;
        if (Rigidbody* b = sl.body.get()) b->SetIsKinematic(true);
        Place(slot);
        if (GameObject* o = sl.object.get()) o->SetActive(true);
        return true;
    }
    return false;
}

void TrafficSpawner::Probe(int slot) {
    const Slot& s = slots_[static_cast<size_t>(slot)];
    const TrafficCarState& c = flow_->car(slot);
    const float length = flow_->settings().carLength;
    const float reach = 4.0f + c.speed * 1.6f;
    const LanePoint here = flow_->Pose(slot);
    const LanePoint ahead = flow_->Ahead(slot, 0.5f * length + reach);
    const glm::vec3 up(0, probeHeight + roadHeight, 0);
    const glm::vec3 from =
        glm::vec3(here.position.x, 0, here.position.y) +
        glm::vec3(here.direction.x, 0, here.direction.y) * (0.5f * length + 0.1f) + up;
    const glm::vec3 to = glm::vec3(ahead.position.x, 0, ahead.position.y) + up;
    const glm::vec3 dir = to - from;
    const float dist = glm::length(dir);
    if (dist < 0.1f) return;
    RaycastHit hit;
    if (!PhysicsService::Of(scene()).Raycast(from, dir, dist, hit, false, s.body.get())) return;
    // Other cars of the traffic are followed by their lanes, and flat ground
    // is no obstacle.
    if (hit.normal.y > 0.7f) return;
    if (hit.collider && hit.collider->gameObject().GetComponentInParent<TrafficVehicle>()) return;
    flow_->SetObstacle(slot, hit.distance);
}

void TrafficSpawner::Update() {
    if (!flow_) return;
    haveEye_ = false;
    if (RenderRegistry* reg = RenderRegistry::Find(engine()))
        if (CameraComponent* cam = reg->MainCamera()) {
            eye_ = cam->transform().position();
            look_ = cam->transform().forward();
            // The screen's width at 16:9 and a car's length of margin.
            const float half = std::atan(std::tan(glm::radians(cam->fieldOfView) * 0.5f) * 1.78f);
            cosHalfView_ = std::cos(std::min(half + glm::radians(12.0f), 3.1f));
            haveEye_ = true;
        }
    const glm::vec3 at = FocusPoint();

    // Cars that something else took over or moved away.
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Slot& s = slots_[static_cast<size_t>(i)];
        GameObject* o = s.object.get();
        if (!o) {
            if (flow_->car(i).active) flow_->Remove(i);
            continue;
        }
        if (s.parked) continue;
        const glm::vec3 p = o->transform().position();
        if (glm::distance(p, parkingPosition_) < 2.0f) {
            Park(i);
            continue;
        }
        TrafficVehicle* v = s.vehicle.get();
        if (v && v->held) {
            if (flow_->car(i).active) flow_->Remove(i);
            continue;
        }
        if (!flow_->car(i).active) continue;
        // Far behind and out of sight, too many, or standing too long where no
        // one sees it: back to the pool.
        const bool seen = Visible(s.placed);
        if (!seen && (FlatDistance(s.placed, at) > despawnDistance ||
                      flow_->activeCount() > population || flow_->car(i).standing > stuckSeconds)) {
            Park(i);
            continue;
        }
        if (Rigidbody* b = s.body.get(); b && !b->isKinematic()) b->SetIsKinematic(true);
        Probe(i);
    }

    flow_->Step(time().deltaTime, random_);
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (flow_->car(i).active && !slots_[static_cast<size_t>(i)].parked) Place(i);

    // One new car a frame, the most recently parked first.
    if (flow_->activeCount() < population && !spareOrder_.empty()) {
        const int slot = spareOrder_.back();
        if (TrySpawn(slot, at)) spareOrder_.pop_back();
    }
}

}  // namespace ss
