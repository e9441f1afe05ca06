/*
 * Feeds the scene's directional light into the frame's Environment. The component is listed in the
 * RenderRegistry while enabled, and Apply() copies its direction, colours and shadow settings,
 * correcting values that Problems() would have reported.
 */
#include "engine/render/components/light.h"

#include <algorithm>

#include "engine/core/type_builder.h"
#include "engine/render/components/render_registry.h"
#include "engine/scene/engine.h"

namespace ss {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .ContentCheck(&Light::Problems);
}

Light::~Light() {
    // Leaves the registry even when no disable came first; a null pointer means it is already out.
    if (registration_.registry) registration_.registry->Remove(*this);
}

std::string Light::Problems(const Light& l) {
    // Negated, so NaN is reported as well as negative values.
    if (!(l.intensity >= 0.0f)) return "intensity must be 0 or more";
    if (!(l.shadowStrength >= 0.0f && l.shadowStrength <= 1.0f))
        return "shadowStrength must be between 0 and 1";
    if (!(l.shadowDistance > 0.0f)) return "shadowDistance must be more than 0";
    return {};
}

void Light::Apply(Environment& e) const {
    e.light.direction = transform().forward();
    e.light.color = glm::vec3(color);
    e.light.intensity = std::max(intensity, 0.0f);
    e.light.shadows = shadows;
    // Values set from code may be out of range: a strength of 1.5 is written as 1.
    e.light.shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
    // Zero, negative or NaN distances fall back to 80, the field's default.
    e.light.shadowDistance = shadowDistance > 0.0f ? shadowDistance : 80.0f;
    e.ambient = glm::vec3(ambient);
}

void Light::OnEnable() {
    RenderRegistry::Of(engine()).Add(*this);
}

void Light::OnDisable() {
    if (registration_.registry) registration_.registry->Remove(*this);
}

}  // namespace ss
