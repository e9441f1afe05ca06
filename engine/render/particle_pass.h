#pragma once
// Particles as camera-facing squares, instanced: one shared corner quad and
// one streamed instance buffer, a draw call per run of equal texture and
// blend.
#include <optional>
#include <string>

#include "engine/render/dynamic_buffer.h"
#include "engine/render/frame_plan.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture.h"

namespace ss {

class ParticlePass {
  public:
    static std::optional<ParticlePass> Create(ShaderDialect dialect, std::string* error);
    // Depth test on and depth writes off are the caller's; blending is set
    // here per run.
    void Draw(const FramePlan& plan, RenderStats& stats);

  private:
    ParticlePass(ShaderProgram program, Texture dot)
        : program_(std::move(program)), dot_(std::move(dot)) {}
    ShaderProgram program_;
    Texture dot_;  // the look of particles without a texture
    GlVertexArray vertexArray_;
    GlBuffer corners_;
    DynamicBuffer instances_;
    GLint viewProjection_ = -1, cameraRight_ = -1, cameraUp_ = -1, texture_ = -1;
};

}  // namespace ss
