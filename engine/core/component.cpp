/*
 * Reaches transform, scene and engine through the owning object, so the component must be
 * attached, and for the last two its object must be in a scene.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace ss {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return *gameObject_->scene();
}
Engine& Component::engine() const {
    return gameObject_->scene()->engine();
}

}  // namespace ss
