#pragma once
// Draws the interface trees: overlay canvases into the UiCanvas (in canvas
// sort order, each tree in hierarchy order: parents under their children,
// later siblings over earlier ones), and world-space canvases (health bars)
// into the DrawList as quads turned to the camera around the canvas's own
// position. Images show their sprite (content/ui/<name>.png) or plain colour
// and their fill; a Slider with no fill box of its own is drawn as a bar;
// Text uses the real font and wraps inside its box (world-space text is not
// drawn).
//
// Each overlay canvas keeps its own reference resolution: its units are
// turned into window pixels by its scale factor, then into the UiCanvas's.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/fill_geometry.h"
#include "engine/render/rect.h"

namespace ss {

class DrawList;
class Engine;
class GameObject;
class Image;
class SceneAssets;
class UiCanvas;
struct UiLayout;

class SceneInterfaceDrawer {
  public:
    SceneInterfaceDrawer(Engine& engine, SceneAssets& assets) : engine_(engine), assets_(assets) {}

    // Lays the interface out for `pixels` (the window's size in pixels) and
    // draws every live overlay canvas.
    void Draw(glm::ivec2 pixels, UiCanvas& ui);
    void DescribeWorldCanvases(DrawList& world);

  private:
    void DrawObject(GameObject& object, const UiLayout& layout, float toUi, UiCanvas& ui);
    void DescribeObject(GameObject& object, const UiLayout& layout, glm::vec3 position,
                        glm::vec2 scale, DrawList& world);

    Engine& engine_;
    SceneAssets& assets_;
    std::string wrapped_;  // scratch for wrapped labels
};

// An image's fill settings as the renderer takes them.
Fill FillOf(const Image& image);

}  // namespace ss
