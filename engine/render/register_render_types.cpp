/*
 * Ties six rendering components to the string names they are registered under, each with Behaviour
 * as its base; it only makes registrations and creates no component.
 */
#include "engine/render/register_render_types.h"

#include "engine/core/type_builder.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/key_binding.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/particle_system_renderer.h"
#include "engine/render/components/render_settings.h"

namespace ss {

void RegisterRenderTypes() {
    RegisterType<MeshRenderer, Behaviour>("MeshRenderer");
    // The registered name is Camera, unlike the other lines, where it equals the class name.
    RegisterType<CameraComponent, Behaviour>("Camera");
    RegisterType<Light, Behaviour>("Light");
    RegisterType<RenderSettings, Behaviour>("RenderSettings");
    RegisterType<ParticleSystemRenderer, Behaviour>("ParticleSystemRenderer");
    RegisterType<KeyBinding, Behaviour>("KeyBinding");
}

}  // namespace ss
