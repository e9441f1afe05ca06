#pragma once
// A car the traffic spawner drives: on the car's root, beside its kinematic
// rigid body. The spawner places and turns the root along its lane and turns
// the wheels by the distance driven. A car that something else takes over (a
// destroyed car standing as a wreck) is held: the spawner leaves it where it
// is until it is moved to the parking position, where it becomes a spare.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;

class TrafficVehicle : public Behaviour {
  public:
    static void Reflect(TypeBuilder<TrafficVehicle>& t);

    // Stop driving this car; it stays where it stands.
    void Hold() { held = true; }

    // Turned about their own x axis as the car rolls.
    std::vector<Ref<Transform>> wheels;
    float wheelRadius = 0.4f;

    bool held = false;
    // Its slot in the spawner's pool; -1 until the spawner takes it.
    int slot = -1;
};

}  // namespace ss
