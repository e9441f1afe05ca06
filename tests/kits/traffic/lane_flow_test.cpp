#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "kits/traffic/lane_graph.h"
#include "kits/traffic/traffic_flow.h"

namespace ss::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// One x road and one z road crossing at the origin, 9 m wide, 200 m long.
std::vector<RoadStrip> Cross() {
    return {{{0, 0}, {200, 9}}, {{0, 0}, {9, 200}}};
}

// The street grid in small: three roads each way, 60 m apart.
std::vector<RoadStrip> Grid() {
    std::vector<RoadStrip> r;
    for (float at : {-60.0f, 0.0f, 60.0f}) {
        r.push_back({{0, at}, {180, 9}});
        r.push_back({{at, 0}, {9, 180}});
    }
    return r;
}

int LaneWith(const LaneGraph& g, glm::vec2 start, glm::vec2 dir) {
    for (int i : g.roadLanes()) {
        const Lane& l = g.lane(i);
        const glm::vec2 d = glm::normalize(l.points[1] - l.points[0]);
        if (glm::dot(d, dir) > 0.99f && glm::distance(l.points[0], start) < 0.5f) return i;
    }
    return -1;
}

TEST(LaneGraphTest, CrossHasTwoWayLanesTurnsAndConflicts) {
    LaneGraph g;
    ASSERT_TRUE(g.Build(Cross(), {}));
    ASSERT_EQ(g.junctions().size(), 1u);
    // Four arms of two lanes each.
    EXPECT_EQ(g.roadLanes().size(), 8u);
    // Each of the 4 incoming lanes reaches 3 outgoing ones (no U-turn).
    EXPECT_EQ(g.junctions()[0].connectors.size(), 12u);

    // Driving on the right: eastbound (+x) keeps to z < 0, northbound (+z) to x > 0.
    const int east = LaneWith(g, {4.5f, -2.25f}, {1, 0});
    const int north = LaneWith(g, {2.25f, 4.5f}, {0, 1});
    EXPECT_GE(east, 0);
    EXPECT_GE(north, 0);

    for (int c : g.junctions()[0].connectors) {
        const Lane& l = g.lane(c);
        EXPECT_FALSE(l.conflicts.empty());
        EXPECT_NE(std::find(l.conflicts.begin(), l.conflicts.end(), c), l.conflicts.end())
            << "a connector holds against itself";
        // Opposite straight crossings pass each other 4.5 m apart: no conflict.
        if (l.kind == LaneKind::Straight) {
            for (int o : g.junctions()[0].connectors) {
                const Lane& m = g.lane(o);
                if (m.kind != LaneKind::Straight || o == c) continue;
                const glm::vec2 d1 = l.points[1] - l.points[0], d2 = m.points[1] - m.points[0];
                const bool opposite = glm::dot(glm::normalize(d1), glm::normalize(d2)) < -0.99f;
                const bool listed =
                    std::find(l.conflicts.begin(), l.conflicts.end(), o) != l.conflicts.end();
                EXPECT_EQ(listed, !opposite);
            }
        }
    }
    // Dead ends turn round: every road lane leads somewhere.
    for (int i : g.roadLanes()) EXPECT_FALSE(g.lane(i).next.empty());
}

TEST(LaneGraphTest, RefusesARoadThatIsNoStrip) {
    LaneGraph g;
    std::string error;
    EXPECT_FALSE(g.Build({{{0, 0}, {200, 9}}, {{10, 10}, {8, 8}}}, {}, &error));
    EXPECT_NE(error.find("road 1"), std::string::npos) << error;
    EXPECT_EQ(g.laneCount(), 0);
}

TEST(TrafficFlowTest, FollowsItsLaneThroughAJunction) {
    LaneGraph g;
    ASSERT_TRUE(g.Build(Cross(), {}));
    TrafficFlow flow(g, {}, 1);
    Random random(3);
    const int east = LaneWith(g, {-94.0f, -2.25f}, {1, 0});
    ASSERT_GE(east, 0);
    ASSERT_TRUE(flow.Place(0, east, 40.0f, 8.0f, random));
    const int connector = flow.car(0).nextLane;
    ASSERT_GE(g.lane(connector).junction, 0);

    bool crossed = false;
    float maxOff = 0.0f;
    for (int step = 0; step < 60 * 20 && !crossed; ++step) {
        flow.Step(kStep, random);
        const TrafficCarState& c = flow.car(0);
        // On a road lane the car stands on the lane's line.
        if (g.lane(c.lane).junction < 0) {
            const LanePoint p = flow.Pose(0);
            const Lane& l = g.lane(c.lane);
            const glm::vec2 d = glm::normalize(l.points[1] - l.points[0]);
            const glm::vec2 rel = p.position - l.points[0];
            maxOff = std::max(maxOff, std::abs(rel.x * d.y - rel.y * d.x));
        }
        crossed = c.lane == g.lane(connector).next[0] && c.s > 10.0f;
    }
    EXPECT_TRUE(crossed) << "the car took its connector to the lane beyond";
    EXPECT_LT(maxOff, 0.01f);
    EXPECT_LE(flow.car(0).speed, 11.0f + 1e-3f);
    EXPECT_EQ(flow.car(0).heldConnector, -1) << "the junction is free once the tail is out";
}

// Places car `i` on `lane` at `s`, redrawing until its chosen connector is
// one that `wanted` accepts.
template <class Wanted>
void PlaceChoosing(TrafficFlow& flow, int i, int lane, float s, float speed, Wanted wanted) {
    for (uint64_t seed = 1; seed < 64; ++seed) {
        Random random(seed);
        ASSERT_TRUE(flow.Place(i, lane, s, speed, random));
        if (wanted(flow.car(i).nextLane)) return;
        flow.Remove(i);
    }
    FAIL() << "no draw chose a wanted connector";
}

// A car keeps its connector until its tail, not its nose, has left the
// junction: a car waiting on a crossing approach gets in only then.
TEST(TrafficFlowTest, AJunctionIsHeldUntilTheHoldersTailIsOut) {
    LaneGraph g;
    ASSERT_TRUE(g.Build(Cross(), {}));
    const Junction& junction = g.junctions()[0];
    TrafficFlowSettings fs;
    TrafficFlow flow(g, fs, 2);
    const int east = LaneWith(g, {-94.0f, -2.25f}, {1, 0});
    const int north = LaneWith(g, {2.25f, -94.0f}, {0, 1});
    ASSERT_GE(east, 0);
    ASSERT_GE(north, 0);
    // Car 0 drives straight across and takes the junction first; car 1 starts
    // from a standstill on the crossing road and asks for a connector that
    // crosses car 0's.
    ASSERT_NO_FATAL_FAILURE(PlaceChoosing(
        flow, 0, east, 70.0f, 8.0f, [&](int c) { return g.lane(c).kind == LaneKind::Straight; }));
    const int across = flow.car(0).nextLane;
    ASSERT_NO_FATAL_FAILURE(PlaceChoosing(flow, 1, north, 70.0f, 0.0f, [&](int c) {
        const std::vector<int>& k = g.lane(c).conflicts;
        return std::find(k.begin(), k.end(), across) != k.end();
    }));
    const int crossing = flow.car(1).nextLane;

    auto inJunction = [&](glm::vec2 p) {
        const glm::vec2 d = glm::abs(p - junction.centre);
        return d.x < junction.halfSize.x && d.y < junction.halfSize.y;
    };
    Random random(5);
    int noseOutTailIn = 0;
    bool secondGotIn = false;
    for (int step = 0; step < 60 * 20 && !secondGotIn; ++step) {
        flow.Step(kStep, random);
        const LanePoint p = flow.Pose(0);
        const glm::vec2 half = p.direction * (0.5f * fs.carLength);
        const bool tailIn = flow.car(0).active && inJunction(p.position - half);
        if (tailIn && !inJunction(p.position + half)) ++noseOutTailIn;
        secondGotIn = flow.car(1).heldConnector == crossing;
        if (tailIn) {
            ASSERT_EQ(flow.car(0).heldConnector, across) << "step " << step;
            ASSERT_FALSE(secondGotIn) << "let in while the tail is still across, step " << step;
        }
    }
    EXPECT_GT(noseOutTailIn, 5) << "the first car was seen leaving the junction";
    EXPECT_TRUE(secondGotIn) << "the waiting car gets in once the first has gone";
}

TEST(TrafficFlowTest, KeepsItsDistanceToTheCarAhead) {
    // A long straight road: the leader is held at 6 m/s by a lower limit.
    LaneGraphSettings s;
    LaneGraph g;
    ASSERT_TRUE(g.Build({{{0, 0}, {2000, 9}}}, s));
    TrafficFlowSettings fs;
    TrafficFlow flow(g, fs, 2);
    Random random(1);
    const int east = LaneWith(g, {-994.0f, -2.25f}, {1, 0});
    ASSERT_GE(east, 0);
    ASSERT_TRUE(flow.Place(0, east, 100.0f, 11.0f, random));  // follower
    ASSERT_TRUE(flow.Place(1, east, 160.0f, 0.0f, random));   // leader, standing
    // The leader stands: the follower stops minGap behind it, never closer.
    float minGap = INFINITY;
    for (int step = 0; step < 60 * 30; ++step) {
        flow.SetObstacle(1, 0.3f);  // the leader waits for something in front of it
        flow.Step(kStep, random);
        minGap = std::min(minGap, flow.GapAhead(0));
    }
    EXPECT_NEAR(flow.GapAhead(0), fs.minGap, 0.3f);
    EXPECT_GT(minGap, fs.minGap - 0.3f);
    EXPECT_LT(flow.car(0).speed, 0.05f);

    // Released, both drive on at cruising speed, the follower a headway behind.
    for (int step = 0; step < 60 * 40; ++step) flow.Step(kStep, random);
    EXPECT_NEAR(flow.car(1).speed, 11.0f, 0.3f);
    const float want = fs.minGap + flow.car(0).speed * fs.headway;
    EXPECT_GT(flow.GapAhead(0), want - 0.5f);
}

TEST(TrafficFlowTest, StopsForAnObstacleAndDrivesOnWhenItGoes) {
    LaneGraph g;
    ASSERT_TRUE(g.Build({{{0, 0}, {2000, 9}}}, {}));
    TrafficFlow flow(g, {}, 1);
    Random random(1);
    const int east = LaneWith(g, {-994.0f, -2.25f}, {1, 0});
    ASSERT_TRUE(flow.Place(0, east, 100.0f, 11.0f, random));
    // Something stands 30 m ahead of the front bumper at the start.
    const float obstacleAt = 100.0f + 2.3f + 30.0f;
    for (int step = 0; step < 60 * 10; ++step) {
        const float front = flow.car(0).s + 2.3f;
        flow.SetObstacle(0, obstacleAt - front);
        flow.Step(kStep, random);
        ASSERT_LT(flow.car(0).s + 2.3f, obstacleAt) << "never into the obstacle";
    }
    EXPECT_LT(flow.car(0).speed, 0.05f);
    EXPECT_GT(flow.car(0).s + 2.3f, obstacleAt - 4.0f) << "stopped close to it";
    const float stoppedAt = flow.car(0).s;
    for (int step = 0; step < 60 * 5; ++step) flow.Step(kStep, random);
    EXPECT_GT(flow.car(0).s, stoppedAt + 20.0f) << "drives on once it is gone";
}

// Two oriented boxes in the ground plane overlap (separating axes).
bool Overlap(const LanePoint& a, const LanePoint& b, float length, float width) {
    const glm::vec2 axes[4] = {
        a.direction, {-a.direction.y, a.direction.x}, b.direction, {-b.direction.y, b.direction.x}};
    for (const glm::vec2& ax : axes) {
        auto extent = [&](const LanePoint& p) {
            const glm::vec2 f = p.direction * (length * 0.5f);
            const glm::vec2 r = glm::vec2(-p.direction.y, p.direction.x) * (width * 0.5f);
            return std::abs(glm::dot(f, ax)) + std::abs(glm::dot(r, ax));
        };
        const float d = std::abs(glm::dot(b.position - a.position, ax));
        if (d > extent(a) + extent(b)) return false;
    }
    return true;
}

// Every pair of cars each step is most of this test's time, and ten times
// more under AddressSanitizer (45 s of a CI run). The release build checks
// every step; the sanitizer build, which is here for the memory of the flow
// itself, checks every fourth. Two cars that meet stay overlapped for many
// steps (at 11 m/s a car moves 0.18 m a step, under a tenth of its length),
// so a crossing is still seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPairCheckEvery = 4;
#else
constexpr int kPairCheckEvery = 1;
#endif

TEST(TrafficFlowTest, BusyJunctionsTenMinutesWithoutOverlapOrGridlock) {
    LaneGraph g;
    ASSERT_TRUE(g.Build(Grid(), {}));
    constexpr int kCars = 40;
    TrafficFlowSettings fs;
    TrafficFlow flow(g, fs, kCars);
    Random random(20260101);
    int placed = 0;
    for (int i = 0; i < kCars; ++i)
        for (int attempt = 0; attempt < 50 && !flow.car(i).active; ++attempt) {
            const std::vector<int>& lanes = g.roadLanes();
            const int lane = lanes[static_cast<size_t>(random.Range(0, int(lanes.size())))];
            if (flow.Place(i, lane, random.Range(0.0f, g.lane(lane).length()), 5.0f, random))
                ++placed;
        }
    ASSERT_GE(placed, 30);

    std::vector<float> longestStand(kCars, 0.0f);
    std::vector<float> driven(kCars, 0.0f);
    for (int step = 0; step < 60 * 600; ++step) {
        flow.Step(kStep, random);
        const bool checkPairs = step % kPairCheckEvery == 0;
        for (int a = 0; a < kCars; ++a) {
            if (!flow.car(a).active) continue;
            longestStand[a] = std::max(longestStand[a], flow.car(a).standing);
            for (int b = a + 1; checkPairs && b < kCars; ++b)
                if (flow.car(b).active) {
                    ASSERT_FALSE(Overlap(flow.Pose(a), flow.Pose(b), fs.carLength, 1.9f))
                        << "cars " << a << " and " << b << " overlap at step " << step << " lanes "
                        << flow.car(a).lane << " (kind " << int(g.lane(flow.car(a).lane).kind)
                        << ", s " << flow.car(a).s << ", next " << flow.car(a).nextLane << ") / "
                        << flow.car(b).lane << " (kind " << int(g.lane(flow.car(b).lane).kind)
                        << ", s " << flow.car(b).s << ", next " << flow.car(b).nextLane << ") held "
                        << flow.car(a).heldConnector << " / " << flow.car(b).heldConnector
                        << " len " << g.lane(flow.car(a).lane).length() << " / "
                        << g.lane(flow.car(b).lane).length();
                }
        }
    }
    for (int a = 0; a < kCars; ++a) {
        if (!flow.car(a).active) continue;
        EXPECT_LT(longestStand[a], 30.0f) << "car " << a << " stood for half a minute";
        EXPECT_GT(flow.car(a).odometer, 1000.0f) << "car " << a;
    }
}

}  // namespace
}  // namespace ss::test
