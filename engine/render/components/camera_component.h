#pragma once
// The camera a frame is seen through, at its object looking along the
// object's forward axis. The main camera is the live camera tagged
// "MainCamera", or else the first one enabled; switching camera objects on
// and off (the drive camera) changes which one that is. Its background
// colour is the sky behind everything.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/camera.h"
#include "engine/render/components/render_registration.h"

namespace ss {

template <class T>
class TypeBuilder;

class CameraComponent : public Behaviour {
  public:
    static void Reflect(TypeBuilder<CameraComponent>& t);
    ~CameraComponent() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.45f, 0.65f, 0.9f, 1.0f};

    // The view as the renderer takes it, from the object's world pose.
    Camera View() const;

    static std::string Problems(const CameraComponent& c);

    void OnEnable() override;
    void OnDisable() override;

    RenderRegistration& registration() { return registration_; }

  private:
    RenderRegistration registration_;
};

}  // namespace ss
