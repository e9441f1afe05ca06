#pragma once
// The root of an interface tree. An overlay canvas covers the window: its
// units are those of a reference resolution (1280 x 720 by default) scaled to
// the window, keeping the reference width, the reference height or a blend
// of the two (`matchWidthOrHeight`), so a layout anchored to the edges fits
// any window shape. A world-space canvas is a flat box in the scene (health
// bars): its size is its own RectTransform's, its object's transform places
// it, and it takes no pointer input.
//
// Overlay canvases draw in `sortingOrder` (higher on top); equal orders draw
// in the order the canvases were enabled. A canvas inside another canvas's
// tree is part of that tree: it draws in its parent's order, and switching
// it off hides its subtree.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/rect.h"

namespace ss {

template <class T>
class TypeBuilder;

class Canvas : public Behaviour {
  public:
    enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

    static void Reflect(TypeBuilder<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 keeps the reference width, 1 the reference height.
    float matchWidthOrHeight = 0.5f;
    // A modal overlay (a full-screen ad, a dialog over everything): while it
    // is live, keyboard and controller presses reach only controls on it or
    // on canvases drawn above it, as its images already stop taps.
    bool modal = false;

    bool overlay() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // Window pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    // The canvas's size in its units.
    glm::vec2 size() const;
    // The window's safe area (UiSystem) in canvas units, top-left origin,
    // y down; a world-space canvas's whole box.
    Rect SafeArea() const;
    // Window pixels to canvas units (top-left origin, y down).
    glm::vec2 PixelToCanvas(glm::vec2 pixel) const { return pixel / scaleFactor(); }
    // True for a live canvas that is not inside another canvas's tree.
    bool isRootCanvas() const;
    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const Canvas& c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ss
