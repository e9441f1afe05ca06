#include "engine/physics/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kPoolLimit = 100000;
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Within(0, 10000)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("collides", &ParticleSystem::collides)
        .Field("collidesWithTriggers", &ParticleSystem::collidesWithTriggers)
        .Field("killOnCollision", &ParticleSystem::killOnCollision)
        .Field("strikeTag", &ParticleSystem::strikeTag)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);
}

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      startSpeed(o.startSpeed),
      startLifetime(o.startLifetime),
      emissionRate(o.emissionRate),
      maxParticles(o.maxParticles),
      spreadAngle(o.spreadAngle),
      gravityModifier(o.gravityModifier),
      playOnAwake(o.playOnAwake),
      collides(o.collides),
      collidesWithTriggers(o.collidesWithTriggers),
      killOnCollision(o.killOnCollision),
      strikeTag(o.strikeTag) {}

ParticleSystem::~ParticleSystem() {
    if (service_) service_->RemoveParticles(*this);
}

void ParticleSystem::OnEnable() {
    service_ = &PhysicsService::Of(scene());
    service_->AddParticles(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (service_) service_->RemoveParticles(*this);
    service_ = nullptr;
    playing_ = false;
    Clear();
}

void ParticleSystem::Play() {
    // The pool grows here (at spawn or when told to play), never in a step.
    const size_t wanted = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
    // Growing only, so live particles keep their slots when maxParticles has been lowered.
    if (pool_.size() < wanted) pool_.resize(wanted);
    playing_ = true;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    live_ = 0;
}

void ParticleSystem::Emit(int count) {
    const size_t cap = std::min(pool_.size(), static_cast<size_t>(std::max(maxParticles, 0)));
    for (int i = 0; i < count && live_ < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // Emit has checked that a slot is free. It may hold a dead particle's data, so every field is
    // set below.
    Particle& p = pool_[live_++];
    const Transform& t = transform();
    glm::vec3 direction = t.forward();
    if (spreadAngle > 0.0f) {
        // A random direction within the cone around forward.
        Random& rng = random();
        const float off = glm::radians(rng.Range(0.0f, spreadAngle));
        const float around = rng.Range(0.0f, 6.2831853f);
        const glm::vec3 local(std::sin(off) * std::cos(around), std::sin(off) * std::sin(around),
                              std::cos(off));
        direction = t.rotation() * local;
    }
    p.position = t.position();
    p.velocity = direction * startSpeed;
    p.age = 0.0f;
    p.lifetime = startLifetime;
}

void ParticleSystem::Simulate(float dt, PhysicsService& physics) {
    if (playing_ && emissionRate > 0.0f) {
        emitCarry_ += emissionRate * dt;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
    }
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Particles leave through the emitter's own body (a bullet's collider).
    const Rigidbody* own = gameObject().GetComponentInParent<Rigidbody>();
    size_t i = 0;
    while (i < live_) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[--live_];
            continue;
        }
        p.velocity += gravity * dt;
        const glm::vec3 step = p.velocity * dt;
        const float length = glm::length(step);
        RaycastHit hit;
        if (collides && length > 0.0f &&
            physics.Raycast(p.position, step / length, length, hit, collidesWithTriggers, own)) {
            GameObject& struck = hit.collider->gameObject();
            if (strikeTag.empty() || struck.CompareTag(strikeTag))
                physics.ReportStrike(*this, struck);
            if (killOnCollision) {
                p = pool_[--live_];
                continue;
            }
            p.position = hit.point;
            p.velocity = glm::vec3(0.0f);
        } else {
            p.position += step;
        }
        ++i;
    }
}

}  // namespace ss
