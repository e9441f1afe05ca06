#pragma once
// The light and air of a frame: sky colour behind everything, one
// directional light with its shadow, ambient light and fog.
#include <glm/glm.hpp>

namespace ss {

struct DirectionalLight {
    // The way the light travels (from the sun towards the ground).
    glm::vec3 direction{0.3f, -1.0f, 0.4f};
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.7f;  // 1 = shadowed surfaces get only ambient light
    // Shadows are drawn this far in front of the camera.
    float shadowDistance = 80.0f;
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct Fog {
    FogMode mode = FogMode::Off;
    glm::vec3 color{0.6f, 0.7f, 0.8f};
    float start = 50.0f;    // Linear
    float end = 300.0f;     // Linear
    float density = 0.01f;  // Exponential kinds
};

struct Environment {
    glm::vec3 skyColor{0.45f, 0.65f, 0.9f};
    DirectionalLight light;
    glm::vec3 ambient{0.35f, 0.38f, 0.42f};
    Fog fog;
};

}  // namespace ss
