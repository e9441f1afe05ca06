#pragma once
// The minimap: a top-down view centred on a followed target, showing the
// visible markers around it within `range`.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;
class MiniMapMarker;

class MiniMap : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MiniMap>& t);

    void LateUpdate() override;

    GameObject* target() const { return target_.get(); }
    void SetTarget(GameObject* target);

    // Ground position (x, z) the view was centred on in the last frame.
    const glm::vec2& centre() const { return centre_; }
    // Markers of the loaded scene that the view shows now (it walks the
    // scene, so it is for the drawing pass and for tests, not per object).
    int CountVisibleMarkers() const;
    void VisibleMarkers(std::vector<MiniMapMarker*>& out) const;

    // Half the side of the shown square, in world units.
    float range = 80.0f;

  private:
    Ref<GameObject> target_;
    glm::vec2 centre_{0.0f};
};

}  // namespace ss
