/*
 * Triangles are stored in the order they are added, and runs cut that list into stretches that
 * share one texture.
 */
#include "engine/render/sprite_batch.h"

#include <algorithm>
#include <cmath>

namespace ss {

void SpriteBatch::AddTriangle(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b,
                              const SpriteVertex& c) {
    // Adding textures A, none, B gives two runs: A with 6 vertices, then B starting at vertex 6.
    if (runs_.empty() || (texture && runs_.back().texture && runs_.back().texture != texture))
        runs_.push_back({texture, static_cast<uint32_t>(vertices_.size()), 0});
    else if (texture && !runs_.back().texture)
        runs_.back().texture = texture;  // its plain triangles ignore the texture
    const size_t first = vertices_.size();
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    if (!texture)
        for (size_t i = first; i < first + 3; ++i) vertices_[i].uv = glm::vec2(kPlainUv);
    runs_.back().count += 3;
}

glm::u8vec4 PackColor(const glm::vec4& color) {
    glm::u8vec4 out;
    for (int i = 0; i < 4; ++i) {
        // NaN passes through clamp, so it is turned to 0 first. Rounding takes 0.5 to 128.
        const float c = std::isnan(color[i]) ? 0.0f : std::clamp(color[i], 0.0f, 1.0f);
        out[i] = static_cast<uint8_t>(std::lround(c * 255.0f));
    }
    return out;
}

}  // namespace ss
