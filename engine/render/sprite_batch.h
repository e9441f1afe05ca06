#pragma once
// Coloured, textured triangles collected on the CPU and drawn in as few calls
// as their textures allow. Plain-colour triangles carry a UV that the shader
// reads as "no texture", so they join whatever run is open; a new run starts
// only when a second texture follows another. Interface drawing and
// world-space quads both fill one. Clear keeps the storage, so a steady frame
// allocates nothing.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ss {

class Texture;

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
};

// Plain-colour vertices carry this UV; the sprite shader gives them white
// in place of a texel.
inline constexpr float kPlainUv = -8.0f;

struct SpriteRun {
    const Texture* texture;  // null: every triangle in the run is plain colour
    uint32_t first;
    uint32_t count;
};

class SpriteBatch {
  public:
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }
    void Reserve(size_t vertices, size_t runs) {
        vertices_.reserve(vertices);
        runs_.reserve(runs);
    }
    // A null texture draws plain colour.
    void AddTriangle(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b,
                     const SpriteVertex& c);
    // Corners in order around the quad.
    void AddQuad(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b,
                 const SpriteVertex& c, const SpriteVertex& d) {
        AddTriangle(texture, a, b, c);
        AddTriangle(texture, a, c, d);
    }

    const std::vector<SpriteVertex>& vertices() const { return vertices_; }
    const std::vector<SpriteRun>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty(); }

  private:
    std::vector<SpriteVertex> vertices_;
    std::vector<SpriteRun> runs_;
};

// Colour from 0..1 floats, clamped.
glm::u8vec4 PackColor(const glm::vec4& color);

}  // namespace ss
