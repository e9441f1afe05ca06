#pragma once
// The scene's air: fog over distance. It may sit on the camera or on any
// settings object; the first live one applies.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/components/render_registration.h"
#include "engine/render/environment.h"

namespace ss {

template <class T>
class TypeBuilder;

class RenderSettings : public Behaviour {
  public:
    enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

    static void Reflect(TypeBuilder<RenderSettings>& t);
    ~RenderSettings() override;

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogStartDistance = 50.0f;  // linear fog
    float fogEndDistance = 300.0f;   // linear fog
    float fogDensity = 0.01f;        // exponential kinds

    void Apply(Environment& environment) const;

    static std::string Problems(const RenderSettings& s);

    void OnEnable() override;
    void OnDisable() override;

    RenderRegistration& registration() { return registration_; }

  private:
    RenderRegistration registration_;
};

}  // namespace ss
