#pragma once
// Everything that draws the loaded scenes in the page, made once the content
// is known: the assets, the scene renderer and the lists it fills each frame.
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_canvas.h"
#include "game/settings/player_settings.h"

namespace ss {
class Engine;
class Renderer;
}  // namespace ss

namespace ss::app {

class WebSceneView {
  public:
    explicit WebSceneView(Engine& engine);
    // Draws into the canvas's framebuffer of `pixels`, at the player's quality.
    void Draw(Renderer& renderer, glm::ivec2 pixels, game::Quality quality);

  private:
    SceneAssets assets_;
    SceneRenderer scene_;
    DrawList world_;
    UiCanvas ui_;
};

}  // namespace ss::app
