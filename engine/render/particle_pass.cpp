/*
 * Draws the planned particles as instanced squares. Create builds the program, a fallback dot
 * texture and a vertex array holding the fixed corners; Draw uploads the whole instance array
 * once, then re-aims the instance attributes for each run and issues one draw. Runs are drawn in
 * plan order, which carries the far to near sorting inside each group.
 */
#include "engine/render/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/render/shader_sources.h"

namespace ss {
namespace {
Texture MakeDot() {
    constexpr int kSize = 64;
    std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            // 1 at the centre, falling to 0 at the rim and clamped in the corners. Doubling it
            // below makes the inner half solid: at radius 0.75 the edge is 0.25 and the alpha 128.
            const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            rgba[(y * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, edge * 2.0f)));
        }
    }
    TextureOptions options;
    options.repeat = false;
    return Texture::FromRgba(kSize, kSize, rgba.data(), options);
}
}  // namespace

std::optional<ParticlePass> ParticlePass::Create(ShaderDialect dialect, std::string* error) {
    std::optional<ShaderProgram> program = ShaderProgram::Build(
        "particle", dialect, shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!program) return std::nullopt;
    ParticlePass pass(std::move(*program), MakeDot());
    pass.viewProjection_ = pass.program_.Uniform("uViewProjection");
    pass.cameraRight_ = pass.program_.Uniform("uCameraRight");
    pass.cameraUp_ = pass.program_.Uniform("uCameraUp");
    pass.texture_ = pass.program_.Uniform("uTexture");

    pass.vertexArray_ = GlVertexArray::Generate();
    glBindVertexArray(pass.vertexArray_.id());
    // Two triangles listed corner by corner, so there is no index buffer and Draw asks for 6
    // vertices.
    static constexpr float kCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                                         -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    pass.corners_ = GlBuffer::Generate();
    glBindBuffer(GL_ARRAY_BUFFER, pass.corners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Enables and divisors are vertex array state and are set once. The pointers for 1 to 3 are
    // left to Draw, because they change with each run.
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    // A divisor of 1 advances the attribute once per instance, so all six corners read the same
    // particle.
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return pass;
}

void ParticlePass::Draw(const FramePlan& plan, RenderStats& stats) {
    // Set before the early return so that an empty frame reports 0.
    stats.particles = static_cast<int>(plan.particles.size());
    if (plan.particles.empty()) return;
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
    glUniform3fv(cameraRight_, 1, glm::value_ptr(plan.cameraRight));
    glUniform3fv(cameraUp_, 1, glm::value_ptr(plan.cameraUp));
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.id());
    // The pointer calls in the loop record the buffer bound to GL_ARRAY_BUFFER, so the upload must
    // come first and leave the instance buffer bound.
    instances_.Upload(plan.particles.data(), plan.particles.size() * sizeof(ParticleInstance));
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (const ParticleRun& run : plan.particleRuns) {
        // GLES 3.0 has no base-instance draw, so each run points the
        // instance attributes at its first instance instead.
        const size_t base = run.first * sizeof(ParticleInstance);
        glVertexAttribPointer(
            1, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, positionSize)));
        glVertexAttribPointer(
            2, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(
            3, 1, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, rotation)));
        // Additive light gives the same sum in any order, while alpha blending relies on the run's
        // far to near order.
        if (run.blend == ParticleBlend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture->id() : dot_.id());
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(run.count));
        // Two triangles per particle.
        stats.Count(stats.effectDrawCalls, 2 * static_cast<int64_t>(run.count));
    }
    // The program, texture and blend function stay as the last run set them, so later passes must
    // set their own.
    glBindVertexArray(0);
}

}  // namespace ss
