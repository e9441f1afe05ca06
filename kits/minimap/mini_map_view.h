#pragma once
// The minimap on screen: a square box of the interface in which every
// visible marker is a dot, placed around the map's target with the target's
// heading pointing up, so "ahead" on the map is ahead on the screen. Markers
// farther than the map's range sit on the box's edge in their direction, so
// the player can always tell where the nearest fight is. The dots are
// children of the box made once at start (`maxDots`); a frame only moves,
// tints and shows or hides them.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;
class Image;
class MiniMap;
class MiniMapMarker;
class RectTransform;

class MiniMapView : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MiniMapView>& t);

    void Start() override;
    void LateUpdate() override;

    Ref<MiniMap> map;
    int maxDots = 32;
    float dotSize = 12.0f;
    // The sprite of a marker that names none of its own; empty draws a square.
    std::string dotSprite;

    // Dots shown in the last frame (for tests and scenarios).
    int shownDots() const { return shown_; }
    // Where dot i sits in the box, in box units from its centre.
    glm::vec2 DotPosition(int i) const;

  private:
    std::vector<Ref<RectTransform>> dots_;
    std::vector<Ref<Image>> images_;
    int shown_ = 0;
};

}  // namespace ss
