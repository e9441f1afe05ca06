#include "engine/render/fill_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace ss {
namespace {

// Holds references to the frame and uv rectangle, so it must not outlive the call that made it.
struct Mapper {
    const QuadFrame& frame;
    glm::vec2 size;
    const Rect& uv;
    glm::u8vec4 color;

    SpriteVertex operator()(glm::vec2 p) const {
        // The share of the quad at p, with a zero size guarded against division. On a 100 x 20
        // quad, (25, 15) gives (0.25, 0.75), so v lies a quarter of the way up the uv rectangle.
        const glm::vec2 t(size.x > 0.0f ? p.x / size.x : 0.0f, size.y > 0.0f ? p.y / size.y : 0.0f);
        // Texture v grows upwards while the quad's y grows downwards.
        return {frame.origin + frame.axisX * p.x + frame.axisY * p.y,
                {uv.x + uv.width * t.x, uv.y + uv.height * (1.0f - t.y)},
                color};
    }
};

void AddBox(SpriteBatch& batch, const Texture* texture, const Mapper& map, glm::vec2 lo,
            glm::vec2 hi) {
    batch.AddQuad(texture, map(lo), map({hi.x, lo.y}), map(hi), map({lo.x, hi.y}));
}

// The point where a ray from the centre at `angle` (clockwise from up, on a
// y-down quad) leaves the quad.
glm::vec2 Boundary(glm::vec2 half, float angle) {
    // The direction has length one, so at least one of the two tests below passes and t is always
    // replaced.
    const glm::vec2 d(std::sin(angle), -std::cos(angle));
    float t = std::numeric_limits<float>::max();
    // The nearer edge wins. With half (50, 10) at 45 degrees the limits are about 70.7 and 14.1,
    // so the ray leaves at (60, 0).
    if (std::abs(d.x) > 1e-7f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-7f) t = std::min(t, half.y / std::abs(d.y));
    return half + d * t;
}

void AddRadial(SpriteBatch& batch, const Texture* texture, const Mapper& map, glm::vec2 size,
               const Fill& fill, float amount) {
    const glm::vec2 half = size * 0.5f;
    const float twoPi = glm::two_pi<float>();
    const float start = static_cast<float>(static_cast<int>(fill.origin)) * glm::half_pi<float>();
    const float sweep = amount * twoPi * (fill.clockwise ? 1.0f : -1.0f);
    // Corners split the sweep so that each fan triangle lies along one edge
    // and the sector is exact.
    const float c = std::atan2(half.x, half.y);
    const std::array<float, 4> corners = {c, glm::pi<float>() - c, glm::pi<float>() + c, twoPi - c};
    std::array<float, 6> angles{};
    size_t count = 0;
    angles[count++] = start;
    // Corners met along the sweep, in the order met: at most four.
    std::array<float, 4> met{};
    size_t metCount = 0;
    for (float corner : corners) {
        float along = fill.clockwise ? corner - start : start - corner;
        along = std::fmod(along + 2.0f * twoPi, twoPi);
        if (along > 1e-6f && along < std::abs(sweep) - 1e-6f) met[metCount++] = along;
    }
    // Four at most: an insertion sort (std::sort here makes GCC 12 warn of a
    // read past the array in a branch for long ranges it can't rule out).
    for (size_t i = 1; i < metCount; ++i)
        for (size_t j = i; j > 0 && met[j] < met[j - 1]; --j) std::swap(met[j], met[j - 1]);
    for (size_t i = 0; i < metCount; ++i)
        angles[count++] = start + (fill.clockwise ? met[i] : -met[i]);
    angles[count++] = start + sweep;

    const SpriteVertex centre = map(half);
    for (size_t i = 0; i + 1 < count; ++i)
        batch.AddTriangle(texture, centre, map(Boundary(half, angles[i])),
                          map(Boundary(half, angles[i + 1])));
}

}  // namespace

void AddFilledQuad(SpriteBatch& batch, const Texture* texture, const QuadFrame& frame,
                   const glm::vec2& size, const Rect& uv, const glm::u8vec4& color,
                   const Fill& fill) {
    if (std::isnan(fill.amount) || fill.amount <= 0.0f) return;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float amount = std::min(fill.amount, 1.0f);
    const Mapper map{frame, size, uv, color};
    switch (fill.method) {
        case FillMethod::Horizontal: {
            const float w = size.x * amount;
            if (fill.reverse)
                AddBox(batch, texture, map, {size.x - w, 0.0f}, size);
            else
                AddBox(batch, texture, map, {0.0f, 0.0f}, {w, size.y});
            break;
        }
        case FillMethod::Vertical: {
            // Since y grows downwards, the normal fill rises from the bottom: height 20 at 0.25
            // covers y 15 to 20.
            const float h = size.y * amount;
            if (fill.reverse)
                AddBox(batch, texture, map, {0.0f, 0.0f}, {size.x, h});
            else
                AddBox(batch, texture, map, {0.0f, size.y - h}, size);
            break;
        }
        case FillMethod::Radial360:
            if (amount >= 1.0f)
                AddBox(batch, texture, map, {0.0f, 0.0f}, size);
            else
                AddRadial(batch, texture, map, size, fill, amount);
            break;
    }
}

}  // namespace ss
