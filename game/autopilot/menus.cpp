#include <algorithm>
#include <string>

#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/pilot_controls.h"

namespace ss::game {

using namespace pilot;

namespace {
constexpr int kLevelButtons = 20;
}  // namespace

void Autopilot::Menus(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    const std::string& name = scene.name();
    if (name == "Consent") {
        PressIfShown(engine, scene, kConsentYes, out);
    } else if (name == "MainMenu") {
        PressIfShown(engine, scene, kPlay, out);
    } else if (name == "LevelSelection") {
        // Ten buttons a page; the arrow turns to the second.
        const int level = std::clamp(levelNumber_, 1, kLevelButtons);
        const std::string page = "/Canvas/Page " + std::to_string((level - 1) / 10 + 1);
        if (Shown(scene, page.c_str()))
            PressIfShown(engine, scene, page + "/Level " + std::to_string(level), out);
        else
            PressIfShown(engine, scene, "/Canvas/Page 1/Right Arrow", out);
    }
}

}  // namespace ss::game
