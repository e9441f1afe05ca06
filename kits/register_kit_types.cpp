#include "kits/register_kit_types.h"

#include "engine/core/type_builder.h"
#include "kits/ads/ad_surface.h"
#include "kits/camera/follow_camera.h"
#include "kits/joystick/joystick.h"
#include "kits/joystick/virtual_button.h"
#include "kits/locomotion/walking_character.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_marker.h"
#include "kits/minimap/mini_map_view.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/traffic/traffic_vehicle.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_engine_sound.h"

namespace ss {

void RegisterKitTypes() {
    // Each kit adds its own lines here.
    RegisterType<TrafficSpawner, Behaviour>("TrafficSpawner");
    RegisterType<TrafficVehicle, Behaviour>("TrafficVehicle");
    RegisterType<MiniMap, Behaviour>("MiniMap");
    RegisterType<MiniMapMarker, Behaviour>("MiniMapMarker");
    RegisterType<MiniMapView, Behaviour>("MiniMapView");
    RegisterType<FollowCamera, Behaviour>("FollowCamera");
    RegisterType<Joystick, Behaviour>("Joystick");
    RegisterType<VirtualButton, Behaviour>("VirtualButton");
    RegisterType<WalkingCharacter, Behaviour>("WalkingCharacter");
    RegisterType<ads::AdSurface, Behaviour>("AdSurface");
    RegisterType<VehicleController, Behaviour>("VehicleController");
    RegisterType<VehicleEngineSound, Behaviour>("VehicleEngineSound");
    RegisterType<ChaseCamera, Behaviour>("ChaseCamera");
}

}  // namespace ss
