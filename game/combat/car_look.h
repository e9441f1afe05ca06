#pragma once
// A traffic car's paint as a list of slots: slot k is the k-th mesh renderer
// of the car's part, depth first (body, cabin, wheels...). Copies taken at
// scene start let the death frame swap looks without building anything.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ss {
class GameObject;
class MeshRenderer;
}  // namespace ss

namespace ss::game {

struct CarPaint {
    glm::vec4 color{1.0f};
    std::string texture;
    glm::vec2 uvScale{1.0f};
    glm::vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
};

using CarLook = std::vector<CarPaint>;

CarPaint PaintOf(const ss::MeshRenderer& r);
// The look of `part`'s renderers, in slot order.
CarLook ReadLook(const ss::GameObject& part);
// Gives the renderers of `part` the look's slots (extra renderers keep theirs).
void ApplyLook(ss::GameObject& part, const CarLook& look);

}  // namespace ss::game
