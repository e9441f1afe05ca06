/*
 * Turns a DrawList into a frame in a fixed order: plan, shadow map, clear, opaque meshes, blended
 * effects, interface. Render has planner_ fill plan_, which the scene passes then read, so
 * planning must come first. The shadow pass runs before the output framebuffer is bound because it
 * binds its own. stats_ is reset at the start of a frame and added to by the passes.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_sources.h"
#include "engine/render/ui_canvas.h"

namespace ss {
namespace {
constexpr GLuint kTextureUnit = 0;
constexpr GLuint kShadowUnit = 1;

void DrawMesh(const Mesh& mesh) {
    glBindVertexArray(mesh.vertexArray());
    // The null pointer is a byte offset of 0 into the index buffer recorded in the vertex array,
    // so binding the vertex array is enough to select the indices.
    glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
}
}  // namespace

// Builds the parts one by one and stops at the first that fails; those already built are released
// by their destructors on return.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
    std::optional<ShaderProgram> lit = ShaderProgram::Build(
        "lit", options.dialect, shaders::kLitVertex, shaders::kLitFragment, error);
    if (!lit) return nullptr;
    std::optional<ShaderProgram> depth = ShaderProgram::Build(
        "depth", options.dialect, shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depth) return nullptr;
    std::optional<SpritePass> sprites = SpritePass::Create(options.dialect, error);
    if (!sprites) return nullptr;
    std::optional<ParticlePass> particles = ParticlePass::Create(options.dialect, error);
    if (!particles) return nullptr;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The inner max keeps the upper bound from falling below 256, which std::clamp requires. With
    // a driver limit of 4096, a request for 8192 gives 4096 and one for 100 gives 256.
    const int shadowSize = std::clamp(options.shadowMapSize, 256, std::max(largest, 256));
    std::optional<ShadowMap> shadowMap = ShadowMap::Create(shadowSize, error);
    if (!shadowMap) return nullptr;
    // One white texel, bound wherever a material has no picture, so the lit shader can sample a
    // texture in both cases.
    const uint8_t white[4] = {255, 255, 255, 255};
    TextureOptions plain;
    plain.mipmaps = false;
    return std::unique_ptr<Renderer>(
        new Renderer(std::move(*lit), std::move(*depth), std::move(*sprites), std::move(*particles),
                     std::move(*shadowMap), Texture::FromRgba(1, 1, white, plain)));
}

Renderer::Renderer(ShaderProgram lit, ShaderProgram depth, SpritePass sprites,
                   ParticlePass particles, ShadowMap shadowMap, Texture white)
    : lit_(std::move(lit)),
      depth_(std::move(depth)),
      sprites_(std::move(sprites)),
      particles_(std::move(particles)),
      shadowMap_(std::move(shadowMap)),
      white_(std::move(white)) {
    // Read from the member: the parameter `lit` has already been moved from.
    const ShaderProgram& p = lit_;
    // Filled by position, so this order must match the fields of LitUniforms. They are all GLint,
    // so a swapped pair would still compile and send values to the wrong uniforms.
    litUniforms_ = {p.Uniform("uModel"),          p.Uniform("uNormalMatrix"),
                    p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
                    p.Uniform("uUvScale"),        p.Uniform("uNormalOffset"),
                    p.Uniform("uColor"),          p.Uniform("uEmissive"),
                    p.Uniform("uTexture"),        p.Uniform("uToLight"),
                    p.Uniform("uLightColor"),     p.Uniform("uAmbient"),
                    p.Uniform("uShadowMap"),      p.Uniform("uShadowStrength"),
                    p.Uniform("uShadowTexel"),    p.Uniform("uCameraPosition"),
                    p.Uniform("uFogMode"),        p.Uniform("uFogColor"),
                    p.Uniform("uFogParams")};
    depthModel_ = depth_.Uniform("uModel");
    depthLightViewProjection_ = depth_.Uniform("uLightViewProjection");
}

Renderer::~Renderer() = default;

void Renderer::Render(const DrawList* scene, const UiCanvas* ui, const RenderTarget* target,
                      glm::ivec2 windowSize) {
    stats_ = {};
    // At least 1 x 1, so a window size of zero never gives the planner or glViewport an empty
    // area.
    const glm::ivec2 viewport = glm::max(target ? target->size() : windowSize, glm::ivec2(1));
    if (scene) {
        // Without a scene this is skipped, and plan_ keeps what the last planned frame left in it.
        planner_.Plan(*scene, viewport, shadowMap_.size(), &plan_);
        stats_.culledItems = plan_.culled;
        if (plan_.shadows) DrawShadows();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor test and the write masks, so these are reset first; a depth mask
    // left off would keep the old depth values.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const glm::vec3 sky = scene ? scene->environment.skyColor : glm::vec3(0.0f);
    glClearColor(sky.x, sky.y, sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (scene) {
        DrawScene(*scene);
        DrawEffects();
    }
    if (ui) DrawInterface(*ui);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawShadows() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
    glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces, so open geometry (planes, walls seen edge-on) still casts.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that a surface does
    // not shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE,
                       glm::value_ptr(plan_.lightViewProjection));
    static const glm::mat4 kIdentity(1.0f);
    // A null model means the vertices are used as they stand, with the identity matrix. The count
    // takes three indices to a triangle: 36 indices add 12.
    for (const DrawRef& ref : plan_.casters) {
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE,
                           glm::value_ptr(ref.model ? *ref.model : kIdentity));
        DrawMesh(*ref.mesh);
        stats_.Count(stats_.shadowDrawCalls, ref.mesh->indexCount() / 3);
    }
    // DrawScene does not set this state itself; left on, the offset would shift the depth of the
    // scene's meshes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawScene(const DrawList& scene) {
    const Environment& env = scene.environment;
    const LitUniforms& u = litUniforms_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed: outward faces wind clockwise on screen.
    glFrontFace(GL_CW);

    glUseProgram(lit_.id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(plan_.viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE,
                       glm::value_ptr(plan_.lightViewProjection));
    // One and a half shadow texels in world units: a texel of 0.02 gives an offset of 0.03. It
    // grows with the texel, so a coarser map gets a larger offset.
    glUniform1f(u.normalOffset, plan_.shadows ? plan_.shadowTexelWorld * 1.5f : 0.0f);
    // Normalizing a zero vector would give NaN, so a direction of almost no length is replaced by
    // straight down, which makes uToLight (0, 1, 0).
    const glm::vec3 dir = glm::length(env.light.direction) > 1e-6f
                              ? glm::normalize(env.light.direction)
                              : glm::vec3(0, -1, 0);
    glUniform3fv(u.toLight, 1, glm::value_ptr(-dir));
    const glm::vec3 lightColor = env.light.color * env.light.intensity;
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(env.ambient));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(scene.camera.position));
    glUniform1i(u.fogMode, static_cast<GLint>(env.fog.mode));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(env.fog.color));
    // A linear fog that starts where it ends is a wall at that distance.
    const float fogEnd = std::max(env.fog.end, env.fog.start + 1e-3f);
    glUniform3f(u.fogParams, env.fog.start, fogEnd, std::max(env.fog.density, 0.0f));
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowMap_.size()));
    glUniform1i(u.texture, kTextureUnit);
    glUniform1i(u.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    // The loop below binds material textures to whichever unit is active, so this must follow the
    // shadow map's bind or they would replace it.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);

    // When no shadow map was drawn this frame, zero strength keeps the map's old contents from
    // darkening anything.
    const float shadowStrength =
        plan_.shadows ? std::clamp(env.light.shadowStrength, 0.0f, 1.0f) : 0.0f;
    static const glm::mat4 kIdentity(1.0f);
    const Material* current = nullptr;
    for (const DrawRef& ref : plan_.opaque) {
        // Materials are compared by address, so neighbouring draws that share one skip these
        // uploads. Starting from null makes the first material upload its values.
        if (ref.material != current) {
            current = ref.material;
            glUniform4fv(u.color, 1, glm::value_ptr(current->color));
            glUniform3fv(u.emissive, 1, glm::value_ptr(current->emissive));
            glUniform2fv(u.uvScale, 1, glm::value_ptr(current->uvScale));
            glUniform1f(u.shadowStrength, current->receiveShadows ? shadowStrength : 0.0f);
            glBindTexture(GL_TEXTURE_2D, current->texture ? current->texture->id() : white_.id());
        }
        const glm::mat4& model = ref.model ? *ref.model : kIdentity;
        // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled by
        // (2, 1, 1) scales its normals by (0.5, 1, 1). The shader is left to deal with length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        DrawMesh(*ref.mesh);
        stats_.Count(stats_.sceneDrawCalls, ref.mesh->indexCount() / 3);
    }
}

void Renderer::DrawEffects() {
    if (plan_.worldQuads.empty() && plan_.particles.empty()) return;
    // Transparent things test against the scene's depth but do not write it,
    // so they never hide one another.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Quads go before particles, and without depth writes a later draw blends over an earlier one,
    // so swapping these calls changes the picture.
    sprites_.Draw(plan_.worldQuads, plan_.viewProjection, white_, stats_, stats_.effectDrawCalls);
    particles_.Draw(plan_, stats_);
    // Depth writes are switched back on so that the mask does not stay off after the blended
    // passes.
    glDepthMask(GL_TRUE);
}

void Renderer::DrawInterface(const UiCanvas& ui) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::vec2 size = ui.size();
    // Bottom and top are swapped to make y grow downwards: on a 1920 x 1080 canvas, (0, 0) lands
    // at clip (-1, 1) and (1920, 1080) at (1, -1).
    const glm::mat4 projection = glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f);
    sprites_.Draw(ui.batch(), projection, white_, stats_, stats_.interfaceDrawCalls);
    glDepthMask(GL_TRUE);
}

Bitmap Renderer::ReadPixels(const RenderTarget* target, glm::ivec2 windowSize) const {
    Bitmap image;
    const glm::ivec2 size = target ? target->size() : windowSize;
    // A size without pixels returns the empty bitmap before any GL call.
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->framebuffer() : 0);
    // Rows are written with no padding, matching the buffer of width x height x 4 bytes; 640 x 480
    // takes 1,228,800.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom.
    image.FlipVertically();
    return image;
}

}  // namespace ss
