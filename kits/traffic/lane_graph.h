#pragma once
// The lanes a district's traffic drives on, made once from its roads.
//
// A road is a flat strip along x or z (the street grid's boxes). Where an x
// road crosses a z road there is a junction, a rectangle as wide as the two
// roads. Between junctions (and from a road's last junction to its end) each
// road carries two lanes, one per direction, driving on the right, each a
// quarter of the road's width off its centre line. Inside a junction every
// incoming lane is joined to every outgoing lane but its own way back by a
// connector: straight across, or a curve for a turn. Connectors of one
// junction along which two cars could touch conflict; a car may
// enter a connector only while no conflicting one is held (TrafficFlow). At a
// road's end a U-turn joins the two lanes, so no lane leads nowhere.
//
// Everything is built at load; a drive along the graph reads it only.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace ss {

// A road's footprint on the ground: centre and full size along x and z. The
// longer side is the road's direction.
struct RoadStrip {
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
};

struct LaneGraphSettings {
    float cruiseSpeed = 11.0f;   // m/s on straight lanes
    float turnSpeed = 5.0f;      // m/s on right turns and U-turns
    float wideTurnSpeed = 7.0f;  // m/s on left turns
    // The car's footprint: two connectors conflict when a car anywhere on one
    // (its nose already in the junction, its tail still in it) would touch a
    // car anywhere on the other, with `clearance` to spare.
    float carLength = 4.6f;
    float carWidth = 1.9f;
    float clearance = 0.4f;
    float endMargin = 6.0f;  // a dead end's U-turn starts this far before the road's end
    int curvePoints = 10;    // points of a curved connector
};

enum class LaneKind : uint8_t { Road, Straight, Turn, UTurn };

struct Lane {
    LaneKind kind = LaneKind::Road;
    std::vector<glm::vec2> points;  // at least two
    std::vector<float> distances;   // along the lane to each point; back() is the length
    std::vector<int> next;          // lanes a car may take at the end
    int junction = -1;              // connectors inside a junction
    std::vector<int> conflicts;     // connectors of the same junction (itself included)
    float maxSpeed = 0.0f;
    int road = -1;  // the road strip it lies on (road lanes)

    float length() const { return distances.back(); }
};

struct Junction {
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    std::vector<int> connectors;
};

struct LanePoint {
    glm::vec2 position{0.0f};
    glm::vec2 direction{0.0f, 1.0f};  // unit
};

class LaneGraph {
  public:
    // Roads narrower than 2 m or not axis-aligned strips are refused with a
    // message naming the strip; an empty list gives an empty graph.
    bool Build(const std::vector<RoadStrip>& roads, const LaneGraphSettings& settings,
               std::string* error = nullptr);

    const std::vector<Lane>& lanes() const { return lanes_; }
    const std::vector<Junction>& junctions() const { return junctions_; }
    const Lane& lane(int i) const { return lanes_[static_cast<size_t>(i)]; }
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    // Road lanes only (where cars may be placed).
    const std::vector<int>& roadLanes() const { return roadLanes_; }

    // Position and heading `s` metres along lane `i` (clamped to the lane).
    LanePoint Sample(int i, float s) const;

  private:
    int AddLane(Lane lane);
    void AddConnector(int junction, int from, int to, const LaneGraphSettings& settings);
    void AddUTurn(int from, int to, const LaneGraphSettings& settings);
    void FindConflicts(const LaneGraphSettings& settings);

    std::vector<Lane> lanes_;
    std::vector<Junction> junctions_;
    std::vector<int> roadLanes_;
};

}  // namespace ss
