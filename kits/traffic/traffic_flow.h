#pragma once
// The cars on a lane graph: where each one is, how fast it goes and who may
// cross a junction. Pure arithmetic, no scene: the spawner feeds it the
// distance to whatever its forward probe saw and writes the poses back.
//
// Speed follows the intelligent-driver rule: accelerate towards the lane's
// speed, brake so the gap to what is ahead (the car in front on this lane or
// the next, a probed obstacle, a junction's stop line) never falls below
// `minGap` + speed x `headway`.
//
// Junctions. Before it reaches a junction a car asks for its connector. It
// gets it when no car holds a conflicting connector of that junction and the
// lane it leads to has room for one more car; otherwise the lane's end is its
// stop line. The hold ends once the car's tail has left the junction. So two
// cars are never on crossing paths, and a car never stops inside a junction
// because the lane beyond is full: a queue can block a junction's approach,
// never the junction itself. Only the first car of a lane asks, and a car
// that has waited `claimAfter` seconds claims the junction: no one else gets a
// connector crossing its own until it has gone, so no car waits for ever.
#include <cstdint>
#include <vector>

#include "kits/traffic/lane_graph.h"

namespace ss {

class Random;

struct TrafficFlowSettings {
    float carLength = 4.6f;
    float maxAcceleration = 2.5f;   // m/s^2
    float comfortBraking = 4.0f;    // m/s^2
    float maxBraking = 9.0f;        // m/s^2, never exceeded
    float minGap = 2.5f;            // bumper to bumper when stopped
    float headway = 1.2f;           // s
    float reserveDistance = 18.0f;  // ask for the connector this far before the stop line
    float stuckSpeed = 0.2f;        // m/s: slower than this counts as standing
    float claimAfter = 6.0f;        // s of waiting at a stop line before a car claims the junction
};

struct TrafficCarState {
    bool active = false;
    int lane = -1;
    float s = 0.0f;  // metres along the lane (the car's centre)
    float speed = 0.0f;
    int nextLane = -1;  // chosen when the car entered its lane
    int heldConnector = -1;
    float standing = 0.0f;  // seconds spent below stuckSpeed
    float odometer = 0.0f;  // metres driven (wheels turn by it)
};

class TrafficFlow {
  public:
    TrafficFlow(const LaneGraph& graph, TrafficFlowSettings settings, int capacity);

    const LaneGraph& graph() const { return graph_; }
    const TrafficFlowSettings& settings() const { return settings_; }
    int capacity() const { return static_cast<int>(cars_.size()); }
    const TrafficCarState& car(int i) const { return cars_[static_cast<size_t>(i)]; }
    int activeCount() const;

    // Places car `i` on a road lane; false when the spot is not clear (a car
    // within two lengths on that lane or its neighbours in line).
    bool Place(int i, int lane, float s, float speed, Random& random);
    bool IsClear(int lane, float s) const;
    // Takes the car off the road (it keeps nothing).
    void Remove(int i);

    // Distance in metres from car i's front bumper to an obstacle seen by its
    // probe this step (INFINITY: nothing).
    void SetObstacle(int i, float distance) { obstacle_[static_cast<size_t>(i)] = distance; }
    // One step of `dt` seconds for every active car.
    void Step(float dt, Random& random);

    // Position and heading of car i, and of the point `distance` metres
    // further along its route (this lane, then the next ones it will take).
    LanePoint Pose(int i) const;
    LanePoint Ahead(int i, float distance) const;
    // Bumper-to-bumper distance to the nearest car ahead along its route
    // (this lane and the next), INFINITY when there is none within reach.
    float GapAhead(int i, float* leaderSpeed = nullptr) const;

  private:
    float DesiredAcceleration(const TrafficCarState& c, float gap, float leaderSpeed,
                              float limit) const;
    bool TryHold(int i, int connector);
    bool RoomOn(int lane) const;
    bool FirstInLane(int i) const;
    void Advance(int i, Random& random);
    float StopLineGap(int i) const;
    int ChooseNext(int lane, Random& random) const;

    const LaneGraph& graph_;
    TrafficFlowSettings settings_;
    std::vector<TrafficCarState> cars_;
    std::vector<float> obstacle_;
    std::vector<int> holder_;   // per lane: the car holding this connector, or -1
    std::vector<float> accel_;  // scratch, per car
    std::vector<int> claim_;    // per junction: the car that waited longest, or -1
    std::vector<float> room_;   // scratch: metres the car may move this step
};

}  // namespace ss
