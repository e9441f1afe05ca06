#pragma once
// How a surface looks: base colour (times its texture, when it has one) lit
// by the directional light, plus an emissive colour that ignores lighting
// and shadow. Materials are owned by the content; draw items point at them.
#include <glm/glm.hpp>

namespace ss {

class Texture;

struct Material {
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;
    glm::vec2 uvScale{1.0f};
    glm::vec3 emissive{0.0f};
    bool receiveShadows = true;
};

}  // namespace ss
