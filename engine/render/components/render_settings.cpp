/*
 * Puts a component's fog fields into the frame's Environment and keeps the component listed in the
 * RenderRegistry while it is enabled. Problems reports bad field values as text. Apply does not
 * depend on that check, as it replaces unusable distances and density itself.
 */
#include "engine/render/components/render_settings.h"

#include "engine/core/type_builder.h"
#include "engine/render/components/render_registry.h"
#include "engine/scene/engine.h"

namespace ss {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .ContentCheck(&RenderSettings::Problems);
}

RenderSettings::~RenderSettings() {
    // Covers destruction while still listed; after OnDisable a second Remove is harmless because
    // Remove is idempotent.
    if (registration_.registry) registration_.registry->Remove(*this);
}

// An empty string means no problem, and only the first problem found is returned. The values are
// checked even when fog is off.
std::string RenderSettings::Problems(const RenderSettings& s) {
    const int mode = static_cast<int>(s.fogMode);
    if (mode < 0 || mode > 2)
        return "fogMode must be 0 (linear), 1 (exponential) or 2 (exponential squared), got " +
               std::to_string(mode);
    // The negated comparison also rejects not-a-number, which a plain <= would let through.
    if (!(s.fogEndDistance > s.fogStartDistance))
        return "fogEndDistance must be more than fogStartDistance";
    if (!(s.fogDensity >= 0.0f)) return "fogDensity must be 0 or more";
    return {};
}

void RenderSettings::Apply(Environment& e) const {
    e.fog.color = glm::vec3(fogColor);
    e.fog.start = fogStartDistance;
    // Keeps end above start: start 50 with end 40 gives end 51.
    e.fog.end = fogEndDistance > fogStartDistance ? fogEndDistance : fogStartDistance + 1.0f;
    e.fog.density = fogDensity > 0.0f ? fogDensity : 0.0f;
    if (!fog) {
        e.fog.mode = ss::FogMode::Off;
        return;
    }
    switch (fogMode) {
        case FogMode::Exponential:
            e.fog.mode = ss::FogMode::Exponential;
            break;
        case FogMode::ExponentialSquared:
            e.fog.mode = ss::FogMode::ExponentialSquared;
            break;
        // Linear and any value outside the enum land here.
        default:
            e.fog.mode = ss::FogMode::Linear;
            break;
    }
}

void RenderSettings::OnEnable() {
    RenderRegistry::Of(engine()).Add(*this);
}

void RenderSettings::OnDisable() {
    if (registration_.registry) registration_.registry->Remove(*this);
}

}  // namespace ss
