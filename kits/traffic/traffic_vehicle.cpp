#include "kits/traffic/traffic_vehicle.h"

#include "engine/core/type_builder.h"

namespace ss {

void TrafficVehicle::Reflect(TypeBuilder<TrafficVehicle>& t) {
    t.Field("wheels", &TrafficVehicle::wheels)
        .Field("wheelRadius", &TrafficVehicle::wheelRadius)
        .State("held", &TrafficVehicle::held)
        .State("slot", &TrafficVehicle::slot)
        .Op("Hold", &TrafficVehicle::Hold);
}

}  // namespace ss
