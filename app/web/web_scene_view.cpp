#include "app/web/web_scene_view.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss::app {

WebSceneView::WebSceneView(Engine& engine)
    : assets_(engine.scenes().contentRoot()), scene_(engine, assets_) {
    assets_.Preload();
}

void WebSceneView::Draw(Renderer& renderer, glm::ivec2 pixels, game::Quality quality) {
    const bool hasCamera = scene_.Describe(pixels, world_, ui_);
    // The same choices as the desktop window: shadows cost the most, so they go first.
    DirectionalLight& light = world_.environment.light;
    if (quality == game::Quality::Low) light.shadows = false;
    if (quality == game::Quality::Medium)
        light.shadowDistance = std::min(light.shadowDistance, 40.0f);
    renderer.Render(hasCamera ? &world_ : nullptr, &ui_, nullptr, pixels);
}

}  // namespace ss::app
