#pragma once
// Where a stuck car goes: a pose on its wheels near where it is, clear of
// everything solid, on fixed ground with open road ahead in the way the
// player is asking to go. Used by VehicleController when the car has been
// going nowhere for a moment with the player on the gas (against a wall, its
// nose on a pedestrian, on its side or roof, its wheels off the ground).
//
// The search tries the car's own heading first, then turns in 30 degree
// steps either way (the smaller turn first). At each heading it takes the
// nearest free place: the car's own, else nearby ones, backing off along its
// old heading away from what stopped it (up to 4.5 m) and aside (up to 3 m
// either way), then rings all round out to 12 m (a car inside a building).
// A place is free when the car's footprint touches nothing solid and its
// four wheels stand on level fixed geometry with open sky above (not inside
// or under a building, not on a figure, a car or a block under the chassis).
// Of the headings, the one with the longest open road ahead wins (the first
// with 30 m open at once; smaller turns win ties).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace ss {

class PhysicsWorld;

struct VehicleFootprint {
    // Chassis frame (+z forward): the box's half sizes and centre.
    glm::vec3 halfSize{1.0f, 0.45f, 2.2f};
    glm::vec3 center{0.0f, 0.95f, 0.0f};
    // Where the wheels touch down, chassis frame: +-x, +-z.
    float wheelHalfTrack = 0.95f;
    float wheelHalfBase = 1.45f;
};

struct RecoveryPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Metres of open road ahead of the nose (or behind the tail, reversing)
    // from this pose, up to the search's reach.
    float openAhead = 0.0f;
};

// False when no free pose is near (boxed in): the caller rights the car
// where it is. `direction` is +1 for forward, -1 reversing. The chassis
// body `self` is left out of every test.
bool FindRecoveryPose(PhysicsWorld& world, BodyId self, const VehicleFootprint& footprint,
                      glm::vec3 position, glm::quat rotation, float direction, RecoveryPose& out);

// The car's heading as a rotation about the vertical only, whatever way it
// lies (on its side or roof, nose up or down).
glm::quat UprightHeading(glm::quat rotation);

}  // namespace ss
