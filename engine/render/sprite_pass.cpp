/*
 * Create links the sprite program and records the vertex layout once; Draw then uploads the whole
 * batch in one go and issues its runs in order, so later triangles land over earlier ones where
 * depth testing does not decide.
 */
#include "engine/render/sprite_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace ss {

std::optional<SpritePass> SpritePass::Create(ShaderDialect dialect, std::string* error) {
    std::optional<ShaderProgram> program = ShaderProgram::Build(
        "sprite", dialect, shaders::kSpriteVertex, shaders::kSpriteFragment, error);
    if (!program) return std::nullopt;
    SpritePass pass(std::move(*program));
    pass.matrix_ = pass.program_.Uniform("uMatrix");
    pass.texture_ = pass.program_.Uniform("uTexture");
    pass.vertexArray_ = GlVertexArray::Generate();
    glBindVertexArray(pass.vertexArray_.id());
    // Attribute pointers record the array buffer bound at the time, so the buffer is set up before
    // they are.
    pass.vertices_.Upload(nullptr, 0);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    return pass;
}

void SpritePass::Draw(const SpriteBatch& batch, const glm::mat4& matrix, const Texture& plain,
                      RenderStats& stats, int& pass) {
    if (batch.empty()) return;
    glUseProgram(program_.id());
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(texture_, 0);
    glBindVertexArray(vertexArray_.id());
    // The upload comes before the loop because the runs index into this one buffer.
    vertices_.Upload(batch.vertices().data(), batch.vertices().size() * sizeof(SpriteVertex));
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteRun& run : batch.runs()) {
        // The shader samples even for plain triangles, so a run without a texture still binds one.
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture->id() : plain.id());
        // first and count are in vertices, not bytes or triangles; a quad's 6 vertices count as 2
        // triangles in the stats below.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        stats.Count(pass, run.count / 3);
    }
    glBindVertexArray(0);
}

}  // namespace ss
