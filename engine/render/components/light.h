#pragma once
// The directional light (the sun): it shines along its object's forward
// axis. The first live light lights the frame; its ambient colour fills the
// shadows. With no light, surfaces get the default sun and ambient.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/components/render_registration.h"
#include "engine/render/environment.h"

namespace ss {

template <class T>
class TypeBuilder;

class Light : public Behaviour {
  public:
    static void Reflect(TypeBuilder<Light>& t);
    ~Light() override;

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambient{0.35f, 0.38f, 0.42f, 1.0f};
    bool shadows = true;
    // 1: shadowed surfaces get only the ambient light.
    float shadowStrength = 0.7f;
    // Shadows are drawn this far in front of the camera.
    float shadowDistance = 80.0f;

    // Writes the light and the ambient colour into `environment`.
    void Apply(Environment& environment) const;

    static std::string Problems(const Light& l);

    void OnEnable() override;
    void OnDisable() override;

    RenderRegistration& registration() { return registration_; }

  private:
    RenderRegistration registration_;
};

}  // namespace ss
