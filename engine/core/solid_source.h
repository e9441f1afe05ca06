#pragma once
// A component that stands for a simple solid in its object's frame: one of
// the unit primitives (box 1 x 1 x 1, sphere of radius 0.5, cylinder and
// capsule 2 tall, plane 10 x 10) scaled by `size` and centred at `offset`.
// Renderers offer their shape this way, so a collider can be built from what
// the player sees without the physics knowing about drawing.
#include <cstdint>

#include <glm/vec3.hpp>

namespace ss {

enum class SolidKind : uint8_t { Box, Sphere, Cylinder, Capsule, Plane };

struct PrimitiveSolid {
    SolidKind kind = SolidKind::Box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
};

class SolidSource {
  public:
    virtual ~SolidSource() = default;
    // False when the component has no solid to offer.
    virtual bool GetSolid(PrimitiveSolid& out) const = 0;
};

}  // namespace ss
