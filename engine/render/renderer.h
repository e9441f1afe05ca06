#pragma once
// Draws a frame: the shadow map for the directional light, lit meshes and
// static batches, world quads and particles, then the 2D interface on top.
// It owns every GL object it draws with and sets all the GL state it relies
// on at the start of each pass, so nothing outside it depends on GL state.
// Create, use and destroy it on the thread whose context is current, and
// before the Window that owns the context.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/frame_plan.h"
#include "engine/render/image.h"
#include "engine/render/particle_pass.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"
#include "engine/render/shadow_map.h"
#include "engine/render/sprite_pass.h"
#include "engine/render/texture.h"

namespace ss {

class RenderTarget;
class UiCanvas;

struct RendererOptions {
    ShaderDialect dialect = ShaderDialect::Glsl330;
    // Clamped to what the driver allows; phones do well with 1024.
    int shadowMapSize = 2048;
};

class Renderer {
  public:
    // Null with the reason in `error` (a shader that does not compile, an
    // incomplete shadow map).
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error);
    ~Renderer();

    // Draws `scene` (null: a black background) and then `ui` (may be null)
    // into `target`, or into the window's framebuffer of `windowSize` pixels
    // when `target` is null.
    void Render(const DrawList* scene, const UiCanvas* ui, const RenderTarget* target,
                glm::ivec2 windowSize = {0, 0});

    // The pixels of `target` (or of the window's back buffer, before the
    // swap), top row first.
    Bitmap ReadPixels(const RenderTarget* target, glm::ivec2 windowSize = {0, 0}) const;

    const RenderStats& stats() const { return stats_; }
    const FramePlan& plan() const { return plan_; }
    const Texture& whiteTexture() const { return white_; }
    int shadowMapSize() const { return shadowMap_.size(); }

  private:
    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, uvScale, normalOffset;
        GLint color, emissive, texture, toLight, lightColor, ambient, shadowMap, shadowStrength,
            shadowTexel, cameraPosition, fogMode, fogColor, fogParams;
    };
    Renderer(ShaderProgram lit, ShaderProgram depth, SpritePass sprites, ParticlePass particles,
             ShadowMap shadowMap, Texture white);

    void DrawShadows();
    void DrawScene(const DrawList& scene);
    void DrawEffects();
    void DrawInterface(const UiCanvas& ui);

    ShaderProgram lit_;
    ShaderProgram depth_;
    SpritePass sprites_;
    ParticlePass particles_;
    ShadowMap shadowMap_;
    Texture white_;
    LitUniforms litUniforms_{};
    GLint depthModel_ = -1, depthLightViewProjection_ = -1;

    FramePlanner planner_;
    FramePlan plan_;
    RenderStats stats_;
};

}  // namespace ss
