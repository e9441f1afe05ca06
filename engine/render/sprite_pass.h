#pragma once
// Draws a SpriteBatch (interface or world quads) with one program and one
// streamed vertex buffer: a draw call per texture run.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/render/dynamic_buffer.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"
#include "engine/render/sprite_batch.h"

namespace ss {

class Texture;

class SpritePass {
  public:
    static std::optional<SpritePass> Create(ShaderDialect dialect, std::string* error);
    // Blend and depth state are the caller's; `plain` stands in for runs
    // without a texture.
    void Draw(const SpriteBatch& batch, const glm::mat4& matrix, const Texture& plain,
              RenderStats& stats, int& pass);

  private:
    SpritePass(ShaderProgram program) : program_(std::move(program)) {}
    ShaderProgram program_;
    GlVertexArray vertexArray_;
    DynamicBuffer vertices_;
    GLint matrix_ = -1;
    GLint texture_ = -1;
};

}  // namespace ss
