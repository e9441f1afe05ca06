/*
 * Exposes the private parking position to reflection through its getter and setter.
 */
#include "kits/traffic/traffic_spawner.h"

#include "engine/core/type_builder.h"

namespace ss {

void TrafficSpawner::Reflect(TypeBuilder<TrafficSpawner>& t) {
    t.Property("parkingPosition", &TrafficSpawner::parkingPosition,
               &TrafficSpawner::SetParkingPosition);
}

}  // namespace ss
