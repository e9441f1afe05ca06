/*
 * Makes a scene object a viewpoint. Enabling it enters it in the RenderRegistry, disabling or
 * destroying it takes it out, and View() turns its pose and settings into a plain Camera.
 * Problems() reports bad content, while View() replaces unusable numbers on its own.
 */
#include "engine/render/components/camera_component.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/render/components/render_registry.h"
#include "engine/scene/engine.h"

namespace ss {

void CameraComponent::Reflect(TypeBuilder<CameraComponent>& t) {
    t.Field("fieldOfView", &CameraComponent::fieldOfView)
        .Field("nearClipPlane", &CameraComponent::nearClipPlane)
        .Field("farClipPlane", &CameraComponent::farClipPlane)
        .Field("backgroundColor", &CameraComponent::backgroundColor)
        .ContentCheck(&CameraComponent::Problems);
}

CameraComponent::~CameraComponent() {
    // Covers destruction without a disable, which would leave a dangling pointer in the registry's
    // list. After a normal disable the pointer is already null.
    if (registration_.registry) registration_.registry->Remove(*this);
}

std::string CameraComponent::Problems(const CameraComponent& c) {
    // The range test is negated so that NaN, which fails any comparison, is reported too.
    if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
        return "fieldOfView must be between 0 and 180 degrees, got " +
               std::to_string(c.fieldOfView);
    if (!(c.nearClipPlane > 0.0f) || !(c.farClipPlane > c.nearClipPlane))
        return "clip planes must satisfy 0 < nearClipPlane < farClipPlane, got " +
               std::to_string(c.nearClipPlane) + " and " + std::to_string(c.farClipPlane);
    return {};
}

Camera CameraComponent::View() const {
    Camera c;
    const Transform& t = transform();
    c.position = t.position();
    c.forward = t.forward();
    c.up = t.up();
    // Values set from code past the content check still give a usable view.
    c.fieldOfView = std::isfinite(fieldOfView) && fieldOfView > 1.0f && fieldOfView < 179.0f
                        ? fieldOfView
                        : 60.0f;
    c.nearPlane = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    // Compared with the corrected near plane, not the raw field: near 0 and far 0 become 0.01 and
    // 1000.01.
    c.farPlane = farClipPlane > c.nearPlane ? farClipPlane : c.nearPlane + 1000.0f;
    return c;
}

void CameraComponent::OnEnable() {
    RenderRegistry::Of(engine()).Add(*this);
}

void CameraComponent::OnDisable() {
    // Uses the stored pointer, which the registry clears if it ends first, so a late disable does
    // nothing.
    if (registration_.registry) registration_.registry->Remove(*this);
}

}  // namespace ss
