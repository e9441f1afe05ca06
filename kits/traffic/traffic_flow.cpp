#include "kits/traffic/traffic_flow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace ss {

TrafficFlow::TrafficFlow(const LaneGraph& graph, TrafficFlowSettings settings, int capacity)
    : graph_(graph),
      settings_(settings),
      cars_(static_cast<size_t>(std::max(capacity, 0))),
      obstacle_(cars_.size(), INFINITY),
      holder_(static_cast<size_t>(graph.laneCount()), -1),
      accel_(cars_.size(), 0.0f),
      claim_(graph.junctions().size(), -1),
      room_(cars_.size(), INFINITY) {}

int TrafficFlow::activeCount() const {
    int n = 0;
    for (const TrafficCarState& c : cars_) n += c.active ? 1 : 0;
    return n;
}

int TrafficFlow::ChooseNext(int lane, Random& random) const {
    const std::vector<int>& next = graph_.lane(lane).next;
    if (next.empty()) return -1;
    return next[static_cast<size_t>(random.Range(0, static_cast<int>(next.size())))];
}

bool TrafficFlow::IsClear(int lane, float s) const {
    const float need = 2.0f * settings_.carLength + settings_.minGap;
    const Lane& l = graph_.lane(lane);
    for (const TrafficCarState& o : cars_) {
        if (!o.active) continue;
        if (o.lane == lane && std::abs(o.s - s) < need) return false;
        if (o.nextLane == lane && graph_.lane(o.lane).length() - o.s + s < need) return false;
        if (std::find(l.next.begin(), l.next.end(), o.lane) != l.next.end() &&
            l.length() - s + o.s < need)
            return false;
    }
    return true;
}

bool TrafficFlow::Place(int i, int lane, float s, float speed, Random& random) {
    TrafficCarState& c = cars_[static_cast<size_t>(i)];
    if (c.active || lane < 0 || lane >= graph_.laneCount()) return false;
    const Lane& l = graph_.lane(lane);
    // Not inside a junction, and clear of its mouths: a car leaving a
    // junction must find room behind a new one.
    const float margin = 2.5f * settings_.carLength;
    if (l.junction >= 0 || s < margin || s > l.length() - 2.0f * settings_.carLength) return false;
    if (!IsClear(lane, s)) return false;
    c = TrafficCarState{};
    c.active = true;
    c.lane = lane;
    c.s = s;
    c.speed = std::clamp(speed, 0.0f, l.maxSpeed);
    c.nextLane = ChooseNext(lane, random);
    obstacle_[static_cast<size_t>(i)] = INFINITY;
    return true;
}

void TrafficFlow::Remove(int i) {
    TrafficCarState& c = cars_[static_cast<size_t>(i)];
    for (int& claimant : claim_)
        if (claimant == i) claimant = -1;
    if (c.heldConnector >= 0 && holder_[static_cast<size_t>(c.heldConnector)] == i)
        holder_[static_cast<size_t>(c.heldConnector)] = -1;
    c = TrafficCarState{};
}

LanePoint TrafficFlow::Pose(int i) const {
    const TrafficCarState& c = cars_[static_cast<size_t>(i)];
    return graph_.Sample(c.lane, c.s);
}

LanePoint TrafficFlow::Ahead(int i, float distance) const {
    const TrafficCarState& c = cars_[static_cast<size_t>(i)];
    int lane = c.lane;
    float s = c.s + distance;
    int next = c.nextLane;
    while (s > graph_.lane(lane).length() && next >= 0) {
        s -= graph_.lane(lane).length();
        lane = next;
        const std::vector<int>& after = graph_.lane(lane).next;
        next = after.size() == 1 ? after[0] : -1;
    }
    return graph_.Sample(lane, s);
}

float TrafficFlow::GapAhead(int i, float* leaderSpeed) const {
    const TrafficCarState& c = cars_[static_cast<size_t>(i)];
    const float toEnd = graph_.lane(c.lane).length() - c.s;
    const int after = c.nextLane >= 0 && graph_.lane(c.nextLane).next.size() == 1
                          ? graph_.lane(c.nextLane).next[0]
                          : -1;
    const float nextLength = c.nextLane >= 0 ? graph_.lane(c.nextLane).length() : 0.0f;
    float best = INFINITY;
    for (size_t k = 0; k < cars_.size(); ++k) {
        const TrafficCarState& o = cars_[k];
        if (!o.active || static_cast<int>(k) == i) continue;
        float along = INFINITY;
        if (o.lane == c.lane && o.s > c.s)
            along = o.s - c.s;
        else if (o.lane == c.nextLane && c.nextLane != c.lane)
            along = toEnd + o.s;
        else if (after >= 0 && o.lane == after)
            along = toEnd + nextLength + o.s;
        if (along - settings_.carLength < best) {
            best = along - settings_.carLength;
            if (leaderSpeed) *leaderSpeed = o.speed;
        }
    }
    return best;
}

bool TrafficFlow::FirstInLane(int i) const {
    const TrafficCarState& c = cars_[static_cast<size_t>(i)];
    for (const TrafficCarState& o : cars_)
        if (o.active && &o != &c && o.lane == c.lane && o.s >= c.s) return false;
    return true;
}

bool TrafficFlow::RoomOn(int lane) const {
    float first = graph_.lane(lane).length();
    for (const TrafficCarState& o : cars_)
        if (o.active && o.lane == lane) first = std::min(first, o.s);
    return first - 0.5f * settings_.carLength >= settings_.carLength + settings_.minGap;
}

bool TrafficFlow::TryHold(int i, int connector) {
    const Lane& l = graph_.lane(connector);
    const size_t j = static_cast<size_t>(l.junction);
    bool free = true;
    for (int k : l.conflicts) {
        const int h = holder_[static_cast<size_t>(k)];
        if (h >= 0 && h != i) free = false;
    }
    // A car that has waited long has the junction's claim: nobody else takes
    // a connector crossing the one it waits for.
    const int claimant = claim_[j];
    if (free && claimant >= 0 && claimant != i) {
        const int wanted = cars_[static_cast<size_t>(claimant)].nextLane;
        if (std::find(l.conflicts.begin(), l.conflicts.end(), wanted) != l.conflicts.end())
            free = false;
    }
    if (free && !l.next.empty() && !RoomOn(l.next[0])) free = false;
    if (!free) {
        if (claimant < 0 && cars_[static_cast<size_t>(i)].standing > settings_.claimAfter)
            claim_[j] = i;
        return false;
    }
    if (claimant == i) claim_[j] = -1;
    holder_[static_cast<size_t>(connector)] = i;
    cars_[static_cast<size_t>(i)].heldConnector = connector;
    return true;
}

// The gap to the stop line of the junction ahead while the car has not got
// its connector (INFINITY: nothing to stop for).
float TrafficFlow::StopLineGap(int i) const {
    const TrafficCarState& c = cars_[static_cast<size_t>(i)];
    if (c.nextLane < 0) {
        // A lane that leads nowhere: stop at its end.
        return graph_.lane(c.lane).length() - c.s - 0.5f * settings_.carLength - 0.3f;
    }
    const Lane& next = graph_.lane(c.nextLane);
    if (next.junction < 0 || c.heldConnector == c.nextLane) return INFINITY;
    return graph_.lane(c.lane).length() - c.s - 0.5f * settings_.carLength - 0.3f;
}

float TrafficFlow::DesiredAcceleration(const TrafficCarState& c, float gap, float leaderSpeed,
                                       float limit) const {
    const float a = settings_.maxAcceleration;
    const float b = settings_.comfortBraking;
    const float v = c.speed;
    const float v0 = std::max(limit, 0.1f);
    const float ratio = v / v0;
    float free = 1.0f - ratio * ratio * ratio * ratio;
    if (!std::isfinite(gap)) return std::clamp(a * free, -settings_.maxBraking, a);
    if (gap <= 0.05f) return -settings_.maxBraking;
    const float want = settings_.minGap + v * settings_.headway +
                       v * (v - leaderSpeed) / (2.0f * std::sqrt(a * b));
    const float g = std::max(want, 0.0f) / gap;
    return std::clamp(a * (free - g * g), -settings_.maxBraking, a);
}

void TrafficFlow::Step(float dt, Random& random) {
    if (dt <= 0.0f) return;
    for (size_t k = 0; k < cars_.size(); ++k) {
        TrafficCarState& c = cars_[k];
        if (!c.active) continue;
        const int i = static_cast<int>(k);
        const Lane& lane = graph_.lane(c.lane);

        // The lane's speed, lowered ahead of a slower connector so the car
        // arrives there at its speed.
        float limit = lane.maxSpeed;
        if (c.nextLane >= 0) {
            const float vn = graph_.lane(c.nextLane).maxSpeed;
            const float toEnd = std::max(lane.length() - c.s, 0.0f);
            limit = std::min(limit, std::sqrt(vn * vn + 2.0f * settings_.comfortBraking * toEnd));
        }

        float leaderSpeed = 0.0f;
        const float gap = GapAhead(i, &leaderSpeed);
        // Ask for the junction in time to stop before it otherwise.
        float stop = StopLineGap(i);
        if (std::isfinite(stop) && c.nextLane >= 0 && graph_.lane(c.nextLane).junction >= 0) {
            const float reach =
                settings_.reserveDistance + c.speed * c.speed / (2.0f * settings_.comfortBraking);
            // Only the first car of a lane asks: a car behind holding the
            // junction would wait for the one in front of it for ever.
            if (stop < reach && FirstInLane(i) && TryHold(i, c.nextLane)) stop = INFINITY;
        }
        const float seen = obstacle_[k];
        // The stop line is a standing obstacle at the line itself: the rule
        // stops a car `minGap` short of what is ahead, so it is moved on by that.
        float nearest = std::min(gap, seen);
        float nearestSpeed = seen < gap ? 0.0f : leaderSpeed;
        if (stop + settings_.minGap < nearest) {
            nearest = stop + settings_.minGap;
            nearestSpeed = 0.0f;
        }
        accel_[k] = DesiredAcceleration(c, nearest, nearestSpeed, limit);
        room_[k] = std::max(std::min({gap, seen, stop}), 0.0f);
    }
    for (size_t k = 0; k < cars_.size(); ++k) {
        TrafficCarState& c = cars_[k];
        if (!c.active) continue;
        const float v = std::max(c.speed + accel_[k] * dt, 0.0f);
        float ds = v * dt;
        // Never into what is ahead, whatever the braking left over.
        const float room = room_[k];
        if (std::isfinite(room)) ds = std::min(ds, std::max(room - 0.05f, 0.0f));
        c.speed = ds < v * dt ? ds / dt : v;
        c.s += ds;
        c.odometer += ds;
        c.standing = c.speed < settings_.stuckSpeed ? c.standing + dt : 0.0f;
        obstacle_[k] = INFINITY;
        Advance(static_cast<int>(k), random);
    }
}

void TrafficFlow::Advance(int i, Random& random) {
    TrafficCarState& c = cars_[static_cast<size_t>(i)];
    while (c.s >= graph_.lane(c.lane).length() && c.nextLane >= 0) {
        c.s -= graph_.lane(c.lane).length();
        c.lane = c.nextLane;
        c.nextLane = ChooseNext(c.lane, random);
    }
    // The hold ends once the tail is out of the junction.
    const std::vector<int>* beyond =
        c.heldConnector >= 0 ? &graph_.lane(c.heldConnector).next : nullptr;
    if (beyond && !beyond->empty() && c.lane == (*beyond)[0] &&
        c.s >= 0.5f * settings_.carLength + 0.2f) {
        if (holder_[static_cast<size_t>(c.heldConnector)] == i)
            holder_[static_cast<size_t>(c.heldConnector)] = -1;
        c.heldConnector = -1;
    }
}

}  // namespace ss
