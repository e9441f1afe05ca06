#include "engine/render/components/particle_system_renderer.h"

#include "engine/core/type_builder.h"

namespace ss {

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>& t) {
    t.Field("size", &ParticleSystemRenderer::size)
        .Within(0, 100)
        .Field("endSize", &ParticleSystemRenderer::endSize)
        .Within(0, 100)
        .Field("startColor", &ParticleSystemRenderer::startColor)
        .Field("endColor", &ParticleSystemRenderer::endColor)
        .Field("additive", &ParticleSystemRenderer::additive)
        .Field("texture", &ParticleSystemRenderer::texture)
        .ContentCheck(&ParticleSystemRenderer::Problems);
}

std::string ParticleSystemRenderer::Problems(const ParticleSystemRenderer& r) {
    if (!(r.size > 0.0f)) return "size must be more than 0";
    // Zero is allowed here because this is a share of size, letting particles shrink to nothing;
    // at 0.5 a size of 0.35 ends at 0.175.
    if (!(r.endSize >= 0.0f)) return "endSize must be 0 or more";
    return {};
}

}  // namespace ss
