#include "game/combat/projectile_flight.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void ProjectileFlight::Reflect(ss::TypeBuilder<ProjectileFlight>& t) {
    t.Field("Lifetime", &ProjectileFlight::Lifetime).Field("Speed", &ProjectileFlight::Speed);
}

void ProjectileFlight::OnEnable() {
    flight_.Arm();
}

void ProjectileFlight::FixedUpdate() {
    flight_.Step(*this, Lifetime, Speed);
}

void ProjectileFlight::Update() {
    flight_.Step(*this, Lifetime, Speed);
}

}  // namespace ss::game
