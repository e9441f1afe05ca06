#pragma once
// How the particles of the ParticleSystem on the same object look: camera-
// facing squares of `size` world units whose colour goes from `startColor`
// to `endColor` over each particle's life. A particle system without one is
// drawn with these defaults (small sparks fading out).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

// The look itself, also what a particle system without a renderer gets.
struct ParticleLook {
    float size = 0.35f;
    // Size at the end of a particle's life, as a share of `size`.
    float endSize = 1.0f;
    glm::vec4 startColor{1.0f, 0.85f, 0.4f, 1.0f};
    glm::vec4 endColor{1.0f, 0.4f, 0.1f, 0.0f};
    // Adds light (fire, sparks) instead of covering what is behind (smoke).
    bool additive = true;
};

class ParticleSystemRenderer : public Behaviour {
  public:
    static void Reflect(TypeBuilder<ParticleSystemRenderer>& t);

    float size = ParticleLook{}.size;
    float endSize = ParticleLook{}.endSize;
    glm::vec4 startColor = ParticleLook{}.startColor;
    glm::vec4 endColor = ParticleLook{}.endColor;
    bool additive = ParticleLook{}.additive;
    // A picture in content/textures/; empty: a soft round dot.
    std::string texture;

    ParticleLook Look() const { return {size, endSize, startColor, endColor, additive}; }

    static std::string Problems(const ParticleSystemRenderer& r);
};

}  // namespace ss
