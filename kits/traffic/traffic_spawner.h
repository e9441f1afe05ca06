#pragma once
// The road-traffic kit's spawner: one per scene, found by type. At scene
// start it builds the lane graph from the road strips under `roads` (every
// box renderer at least 2 m wide: the markings are left out) and makes a
// pool of `poolSize` cars from `carTemplates`, parked (switched off) at the
// parking position. Every frame it keeps up to `population` of them driving
// around the focus (the player's camera), placing new ones out of the
// camera's view between `spawnMinDistance` and `spawnMaxDistance`, parking
// those that fall behind beyond `despawnDistance` out of view, probing ahead
// of each car through the physics world for whatever stands in its lane, and
// moving a car that has stood for `stuckSeconds` out of view to another road.
//
// A car moved to the parking position by someone else (a destroyed traffic
// car being recycled) is parked at once and is the next one to be reused.
// No allocation per frame once the pool is made (see docs/traffic.md).
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "kits/traffic/lane_graph.h"
#include "kits/traffic/traffic_flow.h"

namespace ss {

template <class T>
class TypeBuilder;
class Rigidbody;
class TrafficVehicle;

class TrafficSpawner : public Behaviour {
  public:
    TrafficSpawner();
    TrafficSpawner(const TrafficSpawner& other);
    ~TrafficSpawner() override;
    static void Reflect(TypeBuilder<TrafficSpawner>& t);

    const glm::vec3& parkingPosition() const { return parkingPosition_; }
    void SetParkingPosition(const glm::vec3& p) { parkingPosition_ = p; }

    void Start() override;
    void Update() override;

    // How many cars drive at once (at most poolSize); a lower value parks the
    // surplus as they leave the view.
    void SetPopulation(int cars) { population = cars; }
    int activeCars() const;
    int parkedCars() const;

    const LaneGraph& graph() const { return graph_; }
    const TrafficFlow* flow() const { return flow_.get(); }
    // The pooled car objects, by slot.
    GameObject* car(int slot) const;

    Ref<GameObject> roads;
    std::vector<Ref<GameObject>> carTemplates;
    int population = 0;
    int poolSize = 24;
    // Where traffic gathers; empty: the main camera.
    Ref<Transform> focus;
    float spawnMinDistance = 45.0f;
    float spawnMaxDistance = 140.0f;
    float despawnDistance = 170.0f;
    float stuckSeconds = 12.0f;
    float cruiseSpeed = 11.0f;
    float roadHeight = 0.1f;
    float probeHeight = 0.8f;
    // The traffic's own random source, so it does not change what other
    // systems draw.
    int seed = 7;

  private:
    struct Slot {
        Ref<GameObject> object;
        Ref<TrafficVehicle> vehicle;
        Ref<Rigidbody> body;
        glm::vec3 placed{0.0f};  // where the spawner last put it
        bool parked = true;
    };

    bool BuildGraph();
    void MakePool();
    void Park(int slot);
    bool TrySpawn(int slot, const glm::vec3& focus);
    void Probe(int slot);
    void Place(int slot);
    bool Visible(const glm::vec3& p) const;
    glm::vec3 FocusPoint() const;

    glm::vec3 parkingPosition_{0.0f, -500.0f, 0.0f};
    Random random_;
    LaneGraph graph_;
    std::unique_ptr<TrafficFlow> flow_;
    std::vector<Slot> slots_;
    std::vector<int> spareOrder_;  // parked slots, the most recently parked last
    // The view for this frame's visibility tests.
    glm::vec3 eye_{0.0f};
    glm::vec3 look_{0.0f, 0.0f, 1.0f};
    float cosHalfView_ = 0.0f;
    bool haveEye_ = false;
};

}  // namespace ss
