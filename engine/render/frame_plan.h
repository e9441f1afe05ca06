#pragma once
// A frame worked out on the CPU before any GL call: matrices, the visible
// items in drawing order, shadow casters, particle instances and world quad
// triangles. The renderer only submits what the plan holds, so the plan's
// cost is the renderer's CPU time outside the GL driver.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_batch.h"

namespace ss {

struct DrawRef {
    const Mesh* mesh;
    const Material* material;
    const glm::mat4* model;  // null: geometry already in world space (a batch)
};

struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
    float rotation;
};

struct ParticleRun {
    const Texture* texture;
    ParticleBlend blend;
    uint32_t first;
    uint32_t count;
};

struct FramePlan {
    glm::ivec2 viewport{1};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};

    bool shadows = false;
    glm::mat4 lightViewProjection{1.0f};
    float shadowTexelWorld = 0.0f;  // world size of one shadow-map texel

    std::vector<DrawRef> opaque;   // sorted by material, then mesh
    std::vector<DrawRef> casters;  // inside the shadow volume
    std::vector<ParticleInstance> particles;
    std::vector<ParticleRun> particleRuns;
    SpriteBatch worldQuads;  // back to front
    int culled = 0;
};

class FramePlanner {
  public:
    FramePlanner();
    void Plan(const DrawList& list, glm::ivec2 viewport, int shadowMapSize, FramePlan* plan);

  private:
    void PlanShadows(const DrawList& list, int shadowMapSize, FramePlan* plan);
    void PlanParticles(const DrawList& list, FramePlan* plan);
    void PlanWorldQuads(const DrawList& list, FramePlan* plan);

    std::vector<uint32_t> order_;
    std::vector<float> depth_;
};

}  // namespace ss
