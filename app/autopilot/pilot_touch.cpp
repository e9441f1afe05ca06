#include "app/autopilot/pilot_touch.h"

#include <string>

#include "app/scenario/pointer_touch.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"

namespace ss::app {

void SendPilotTouch(Engine& engine, const game::PilotTouch& t) {
    using Kind = game::PilotTouch::Kind;
    if (t.kind == Kind::Axis) {
        engine.input().SetAxis(t.name, t.value);
        return;
    }
    GameObject* g = engine.activeScene().Find(t.name);
    if (!g) g = engine.persistentScene().Find(t.name);
    if (!g) {
        log::Info("autopilot: no object at " + t.name);
        return;
    }
    const Touch touch = t.kind == Kind::Press  ? Touch::Press
                        : t.kind == Kind::Hold ? Touch::Hold
                                               : Touch::Release;
    std::string problem;
    if (!TouchObject(*g, touch, problem)) log::Info("autopilot: " + problem);
}

}  // namespace ss::app
