#pragma once
// The interface's engine-wide state: the window size in pixels, the enabled
// canvases and the pointer dispatcher. It lives on the kept scene so that it
// outlasts scene loads and sees canvases of both the active scene and kept
// objects.
//
// The window feeds it: SetScreenPixels when the window size changes, and
// pointer()->Down/Move/Up for every touch and mouse event, before the frame.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/rect.h"
#include "engine/scene/scene_service.h"
#include "engine/ui/pointer_input.h"

namespace ss {

class Canvas;
class Engine;
class Scene;

class UiSystem : public SceneService {
  public:
    explicit UiSystem(Scene& scene);
    static UiSystem& Of(Engine& engine);

    Engine& engine() const { return *engine_; }
    PointerInput& pointer() { return pointer_; }
    const PointerInput& pointer() const { return pointer_; }

    glm::vec2 screenPixels() const { return screenPixels_; }
    // Sizes of 0 or less are taken as 1 pixel.
    void SetScreenPixels(glm::vec2 pixels);

    // The safe area: the part of the window that no camera cutout, rounded
    // corner or system bar covers, given as insets in pixels from the left,
    // top, right and bottom edges. A desktop window has none; a phone's port
    // feeds the platform's. Boxes marked `safeAreaAnchors` are anchored
    // in it. Negative insets are taken as 0.
    glm::vec4 safeAreaInsets() const { return safeAreaInsets_; }
    void SetSafeAreaInsets(glm::vec4 leftTopRightBottom);
    // The safe area in window pixels (top-left origin, y down); at least one
    // pixel each way, whatever the insets.
    Rect safeAreaPixels() const;

    // Root canvases in draw order (first drawn first), overlay and world
    // space alike; the list is rebuilt on each call and valid until the next.
    const std::vector<Canvas*>& CanvasesInDrawOrder();

    // Canvas side.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

  private:
    Engine* engine_;
    glm::vec2 screenPixels_{1280.0f, 720.0f};
    glm::vec4 safeAreaInsets_{0.0f};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> ordered_;
    PointerInput pointer_;
};

}  // namespace ss
