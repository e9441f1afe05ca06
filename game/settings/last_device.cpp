#include "game/settings/last_device.h"

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace ss::game {

LastDevice& LastDevice::Of(ss::Engine& engine) {
    return engine.persistentScene().Service<LastDevice>();
}

}  // namespace ss::game
