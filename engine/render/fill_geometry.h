#pragma once
// Partly filled quads, as bars and cooldown overlays show them: a horizontal
// or vertical fill cuts the quad (and its texture) at the fill amount, a
// radial fill sweeps that share of a full turn around the centre, clipped
// exactly to the quad's edges.
#include <glm/glm.hpp>

#include "engine/render/rect.h"
#include "engine/render/sprite_batch.h"

namespace ss {

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class RadialOrigin { Top, Right, Bottom, Left };

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;  // clamped to 0..1; not-a-number draws nothing
    // Horizontal: fill from the right edge; vertical: from the top edge.
    bool reverse = false;
    RadialOrigin origin = RadialOrigin::Top;
    bool clockwise = true;
};

// Where a quad lies: a point (x, y) of the quad, 0 <= x <= width and
// 0 <= y <= height with y downwards, lands at origin + axisX * x + axisY * y.
struct QuadFrame {
    glm::vec3 origin{0.0f};
    glm::vec3 axisX{1.0f, 0.0f, 0.0f};
    glm::vec3 axisY{0.0f, 1.0f, 0.0f};
};

void AddFilledQuad(SpriteBatch& batch, const Texture* texture, const QuadFrame& frame,
                   const glm::vec2& size, const Rect& uv, const glm::u8vec4& color,
                   const Fill& fill);

}  // namespace ss
