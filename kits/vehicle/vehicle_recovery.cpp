#include "kits/vehicle/vehicle_recovery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/physics/physics_world.h"

namespace ss {

namespace {

// How far ahead of the nose the rays look for open road: a heading open all
// the way is taken at once.
constexpr float kReach = 30.0f;
// Where to try, metres in the car's old frame: aside (x, either way) and
// backing off (y) from what stopped it, nearest first; then, for a car
// with no room near (set down inside a building), rings out to 12 m all
// round.
constexpr glm::vec2 kOffsets[] = {
    {0.0f, 0.0f}, {0.0f, 1.5f},  {1.5f, 0.0f},  {-1.5f, 0.0f},  {1.5f, 1.5f},  {-1.5f, 1.5f},
    {0.0f, 3.0f}, {1.5f, 3.0f},  {-1.5f, 3.0f}, {3.0f, 0.0f},   {-3.0f, 0.0f}, {0.0f, 4.5f},
    {3.0f, 3.0f}, {-3.0f, 3.0f}, {0.0f, 6.0f},  {0.0f, -6.0f},  {6.0f, 0.0f},  {-6.0f, 0.0f},
    {6.0f, 6.0f}, {-6.0f, 6.0f}, {6.0f, -6.0f}, {-6.0f, -6.0f}, {0.0f, 9.0f},  {0.0f, -9.0f},
    {9.0f, 0.0f}, {-9.0f, 0.0f}, {0.0f, 12.0f}, {0.0f, -12.0f}, {12.0f, 0.0f}, {-12.0f, 0.0f},
    {9.0f, 9.0f}, {-9.0f, 9.0f}, {9.0f, -9.0f}, {-9.0f, -9.0f}};
constexpr int kOffsetCount = static_cast<int>(sizeof(kOffsets) / sizeof(kOffsets[0]));
constexpr int kTurnSteps = 6;  // of 30 degrees either way: all round
// The car is set down this far above its ground and drops onto its springs.
constexpr float kLift = 0.15f;
// Above the ground, anything within this height (a roof, a floor above)
// means the place is inside or under something.
constexpr float kSky = 60.0f;
// A support more than this above the car's own height is a roof or a car
// top, not the street it stands in.
constexpr float kHighestStep = 1.0f;
// The wheels' ground may differ by this much from the middle's (a kerb, a
// ramp); more is a block under the chassis or a step.
constexpr float kLevel = 0.35f;

glm::vec3 Flat(glm::vec3 v) {
    return glm::vec3(v.x, 0.0f, v.z);
}

// The fixed ground under one point, searched from a little above the car
// down; false on a figure or a car, or on something well above the car.
bool FixedGroundAt(PhysicsWorld& world, const QueryOptions& q, glm::vec3 at, float& groundY) {
    RayHit hit;
    const glm::vec3 from(at.x, at.y + 2.5f, at.z), to(at.x, at.y - 4.0f, at.z);
    if (!world.Raycast(from, to, hit, q)) return false;
    if (world.GetType(hit.body) != BodyType::Static) return false;
    if (hit.point.y > at.y + kHighestStep) return false;
    groundY = hit.point.y;
    return true;
}

// Level fixed ground under the four wheels of a car at `at` facing `yaw`,
// with open sky above its middle (not inside a building nor under a ledge).
bool GroundUnder(PhysicsWorld& world, const QueryOptions& q, const VehicleFootprint& f,
                 glm::vec3 at, glm::quat yaw, float& groundY) {
    float middle = 0.0f;
    if (!FixedGroundAt(world, q, at, middle)) return false;
    float highest = middle;
    for (float x : {-f.wheelHalfTrack, f.wheelHalfTrack})
        for (float z : {-f.wheelHalfBase, f.wheelHalfBase}) {
            float y = 0.0f;
            if (!FixedGroundAt(world, q, at + yaw * glm::vec3(x, 0.0f, z), y)) return false;
            if (std::abs(y - middle) > kLevel) return false;
            highest = std::max(highest, y);
        }
    RayHit roof;
    if (world.Raycast({at.x, middle + kSky, at.z}, {at.x, middle + 0.3f, at.z}, roof, q))
        return false;
    groundY = highest;
    return true;
}

bool FootprintFree(PhysicsWorld& world, BodyId self, const VehicleFootprint& f, glm::vec3 position,
                   glm::quat rotation, std::vector<OverlapHit>& hits) {
    // Two rows of four spheres along the car, reaching a little past its
    // sides, bumpers and corners (a building's corner in the car's own
    // corner counts), from just above a kerb to over the roof.
    constexpr float r = 0.6f, margin = 0.2f;
    const float x = std::max(f.halfSize.x - r + margin, 0.0f);
    const float z = std::max(f.halfSize.z - r + margin, 0.0f);
    for (float sx : {-x, x})
        for (int i = 0; i < 4; ++i) {
            const float sz = -z + 2.0f * z * static_cast<float>(i) / 3.0f;
            const glm::vec3 c = position + rotation * (f.center + glm::vec3(sx, 0.0f, sz));
            world.OverlapSphere(c, r, hits, false);
            for (const OverlapHit& h : hits)
                if (h.body != self) return false;
        }
    return true;
}

float OpenAhead(PhysicsWorld& world, const QueryOptions& q, const VehicleFootprint& f,
                glm::vec3 position, glm::quat rotation, float direction) {
    const glm::vec3 way = rotation * glm::vec3(0.0f, 0.0f, direction);
    const glm::vec3 side = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    // From the middle of the car, not its nose: a wall the nose is pressed
    // into would hold the start of a ray from there, and a ray does not see
    // a box from inside it. The car's own box is left out of the rays.
    const float length = f.halfSize.z + kReach;
    float open = kReach;
    // At the height of the box's middle and just above its underside, so a
    // kerb-high block is seen as well as a wall.
    for (float h : {f.center.y, f.center.y - f.halfSize.y + 0.1f}) {
        const glm::vec3 middle = position + rotation * glm::vec3(0.0f, h, f.center.z);
        for (float s : {-0.95f * f.halfSize.x, 0.0f, 0.95f * f.halfSize.x}) {
            const glm::vec3 from = middle + side * s;
            RayHit hit;
            if (world.Raycast(from, from + way * length, hit, q))
                open = std::min(open, std::max(hit.fraction * length - f.halfSize.z, 0.0f));
        }
    }
    return open;
}

}  // namespace

glm::quat UprightHeading(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 flat = Flat(forward);
    if (glm::length(flat) < 0.3f) {
        // Standing on its nose or tail: the roof faces the way it came from
        // (nose up) or the way it went (nose down).
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        flat = Flat(forward.y > 0.0f ? -up : up);
    }
    if (glm::length(flat) < 1e-4f) flat = glm::vec3(0.0f, 0.0f, 1.0f);
    const float yaw = std::atan2(flat.x, flat.z);
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

bool FindRecoveryPose(PhysicsWorld& world, BodyId self, const VehicleFootprint& footprint,
                      glm::vec3 position, glm::quat rotation, float direction, RecoveryPose& out) {
    QueryOptions q;
    q.ignoreBody = self;
    const glm::quat heading = UprightHeading(rotation);
    const glm::vec3 back = heading * glm::vec3(0.0f, 0.0f, -direction);
    const glm::vec3 aside = heading * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 base = position;
    std::vector<OverlapHit> hits;
    hits.reserve(16);
    bool found = false;
    RecoveryPose best;
    best.openAhead = -1.0f;
    for (int step = 0; step <= 2 * kTurnSteps; ++step) {
        // 0, +30, -30, +60, -60, ... 180 degrees.
        const int k = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
        if (step == 2 * kTurnSteps && k == -kTurnSteps) continue;  // 180 once
        const glm::quat yaw =
            glm::angleAxis(glm::radians(30.0f * static_cast<float>(k)), glm::vec3(0, 1, 0)) *
            heading;
        for (int o = 0; o < kOffsetCount; ++o) {
            const glm::vec3 at = base + back * kOffsets[o].y + aside * kOffsets[o].x;
            float groundY = 0.0f;
            if (!GroundUnder(world, q, footprint, at, yaw, groundY)) continue;
            const glm::vec3 placed(at.x, groundY + kLift, at.z);
            if (!FootprintFree(world, self, footprint, placed, yaw, hits)) continue;
            // The nearest free place for this heading; a longer way ahead
            // than any smaller turn gave wins.
            const float open = OpenAhead(world, q, footprint, placed, yaw, direction);
            if (open > best.openAhead) {
                best.position = placed;
                best.rotation = yaw;
                best.openAhead = open;
                found = true;
            }
            if (open >= kReach) {
                out = best;
                return true;
            }
            break;
        }
    }
    if (found) out = best;
    return found;
}

}  // namespace ss
