#pragma once
// What the player sees when hit: a red glow around the screen's edges (the
// middle, where the enemies are, stays clear) and a marker on the edge that
// points where the hit came from, seen from the player with the camera's
// eyes: ahead of the camera is the top edge, behind it the bottom, and the
// marker turns with the camera while the glow lasts.
//
// It sits on the level manager's `warning` image, which each hit shows and a
// delayed call hides 2 s later; the glow is strongest at the hit and fades
// to `restShare` of its colour over `fadeTime` (the marker to
// `markerRestShare`). The place of a hit is what
// its striker noted with `GameManager::NoteHitSource`; a hit with no place
// shows the glow alone.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Image;
class RectTransform;
}  // namespace ss

namespace ss::game {

// Where a hit from `source` lies on screen as seen from `origin` by a view
// whose flattened forward and right axes are given: a unit vector with x to
// the right and y up the screen (ahead). A source on the origin, or one
// straight above or below it, reads as ahead.
glm::vec2 HitDirectionOnScreen(glm::vec3 origin, glm::vec3 viewForward, glm::vec3 viewRight,
                               glm::vec3 source);

// The screen edges, in the order of `HitVignette::markerSprites`.
enum class ScreenEdge { Top = 0, Right = 1, Bottom = 2, Left = 3 };

struct EdgeMark {
    glm::vec2 position{0.0f};  // from the box's centre, y up
    ScreenEdge edge = ScreenEdge::Top;
};
// Where a ray from the centre of a box of `halfSize` along `direction`
// leaves it, and across which edge.
EdgeMark MarkOnEdge(glm::vec2 direction, glm::vec2 halfSize);

class HitVignette : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<HitVignette>& t);

    void OnEnable() override;
    void LateUpdate() override;

    // The glow image (full screen, a sprite clear in the middle) and the marker.
    Ref<ss::Image> glow;
    Ref<ss::RectTransform> marker;
    Ref<ss::Image> markerImage;
    // Marker sprites pointing out across the top, right, bottom, left edge.
    std::vector<std::string> markerSprites;
    // Canvas units between the marker's centre and the screen edge.
    float edgeInset = 70.0f;
    float fadeTime = 0.6f;
    float restShare = 0.45f;
    float markerRestShare = 0.8f;

    // Read by tests and scenarios.
    bool markerShown() const { return markerShown_; }
    glm::vec2 markerDirection() const { return direction_; }

  private:
    void TakeLatestHit();
    void PlaceMarker();

    glm::vec4 glowColour_{1.0f};
    glm::vec4 markerColour_{1.0f};
    glm::vec3 source_{0.0f};
    glm::vec2 direction_{0.0f, 1.0f};
    bool markerShown_ = false;
    bool coloursTaken_ = false;
    int seenHits_ = 0;
    float age_ = 0.0f;
};

}  // namespace ss::game
