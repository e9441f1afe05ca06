#pragma once
// Emits particles along its object's forward direction. Particles fly in the
// fixed step, ray-test the scene's colliders on the way and, on a strike,
// are reported to every behaviour on this object through
// OnParticleCollision(struck object). Particles come from a pool of
// maxParticles made when the system becomes active: emitting and expiring
// allocate nothing. Drawing is the renderer's: it reads `particles()`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;
class PhysicsService;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 0.0f;
};

class ParticleSystem : public Behaviour {
  public:
    ParticleSystem() = default;
    // A copy keeps the settings; its pool is its own and starts empty.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Play();
    void Stop();  // stops emitting; live particles fly on
    void Clear();
    // Emits `count` particles at once (as many as the pool has room for).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(live_); }
    std::span<const Particle> particles() const { return {pool_.data(), live_}; }

    float startSpeed = 10.0f;
    float startLifetime = 2.0f;
    float emissionRate = 10.0f;  // particles per second while playing
    int maxParticles = 100;
    float spreadAngle = 0.0f;  // degrees off forward, random within
    float gravityModifier = 0.0f;
    bool playOnAwake = true;
    bool collides = true;
    bool collidesWithTriggers = false;
    bool killOnCollision = true;
    // When set, only colliders of objects with this tag are reported as
    // strikes; any other collider still stops the particle, unreported. A
    // projectile that carries particles ahead of itself so that they reach
    // one kind of target first would otherwise end on the first wall or
    // enemy of another kind its particles touch.
    std::string strikeTag;

    void OnEnable() override;
    void OnDisable() override;
    // Engine side: one fixed step of flight and ray tests.
    void Simulate(float dt, PhysicsService& physics);

  private:
    void Spawn();

    std::vector<Particle> pool_;
    size_t live_ = 0;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    PhysicsService* service_ = nullptr;
};

}  // namespace ss
