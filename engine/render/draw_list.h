#pragma once
// What one frame shows: the camera, the environment and the items to draw.
// The game fills it every frame; Clear keeps the storage, so after the first
// frames filling it allocates nothing. Everything it points at (meshes,
// materials, textures, batches) is owned elsewhere and must outlive the
// frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/fill_geometry.h"

namespace ss {

class Mesh;
class StaticBatch;
class Texture;
struct Material;

struct MeshItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    bool castShadows = true;
};

enum class ParticleBlend : uint8_t { Alpha, Additive };

// A camera-facing square.
struct ParticleSprite {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float rotation = 0.0f;             // radians, in the screen plane
    const Texture* texture = nullptr;  // null: a soft round dot
    ParticleBlend blend = ParticleBlend::Alpha;
};

// A quad in the world turned to face the camera, such as a health bar. Quads
// at one position draw in the order added (a bar's back, then its fill).
struct WorldQuad {
    glm::vec3 position{0.0f};
    glm::vec2 size{1.0f, 0.1f};   // world units
    glm::vec2 pivot{0.5f, 0.5f};  // the point of the quad at `position`, 0..1 from top-left
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;
    Fill fill;
};

class DrawList {
  public:
    DrawList();
    void Clear();

    Camera camera;
    Environment environment;

    void AddMesh(const Mesh& mesh, const Material& material, const glm::mat4& model,
                 bool castShadows = true) {
        meshes_.push_back({&mesh, &material, model, castShadows});
    }
    void AddBatch(const StaticBatch& batch) { batches_.push_back(&batch); }
    void AddParticle(const ParticleSprite& particle) { particles_.push_back(particle); }
    void AddWorldQuad(const WorldQuad& quad) { worldQuads_.push_back(quad); }

    const std::vector<MeshItem>& meshes() const { return meshes_; }
    const std::vector<const StaticBatch*>& batches() const { return batches_; }
    const std::vector<ParticleSprite>& particles() const { return particles_; }
    const std::vector<WorldQuad>& worldQuads() const { return worldQuads_; }

  private:
    std::vector<MeshItem> meshes_;
    std::vector<const StaticBatch*> batches_;
    std::vector<ParticleSprite> particles_;
    std::vector<WorldQuad> worldQuads_;
};

}  // namespace ss
