#include "engine/core/register_engine_types.h"

#include "engine/anim/anim_format.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_builder.h"
#include "engine/nav/register_nav_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"

namespace ss {

namespace {
struct GameObjectFields {
    static void Reflect(TypeBuilder<GameObject>& t) {
        // The active flags are given a getter alone; the state is changed through the SetActive
        // operation.
        t.Property("name", &GameObject::name)
            .Property("tag", &GameObject::tag)
            .Property("activeSelf", &GameObject::activeSelf)
            .Property("activeInHierarchy", &GameObject::activeInHierarchy)
            .Op("SetActive", &GameObject::SetActive);
    }
};
struct TransformFields {
    static void Reflect(TypeBuilder<Transform>& t) {
        // Both positions are views of one stored local value, so when both are written the later
        // write wins.
        t.Property("position", &Transform::position, &Transform::SetPosition)
            .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
            .Property("localEulerAngles", &Transform::localEulerAngles,
                      &Transform::SetLocalEulerAngles)
            .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
            .Property("childCount", &Transform::childCount);
    }
};
struct BehaviourFields {
    static void Reflect(TypeBuilder<Behaviour>& t) {
        t.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    }
};
}  // namespace

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& reg = TypeRegistry::Get();
    {
        TypeInfo& info = reg.Add("GameObject", typeid(GameObject));
        TypeBuilder<GameObject> b(info);
        GameObjectFields::Reflect(b);
    }
    {
        TypeInfo& info = reg.Add("Transform", typeid(Transform));
        TypeBuilder<Transform> b(info);
        TransformFields::Reflect(b);
    }
    {
        TypeInfo& info = reg.Add("Behaviour", typeid(Behaviour));
        TypeBuilder<Behaviour> b(info);
        BehaviourFields::Reflect(b);
    }
    // Each engine area registers its components here, one call per area.
    RegisterType<Animator, Behaviour>("Animator");
    RegisterAnimationContent();
    RegisterType<AudioSource, Behaviour>("AudioSource");
    RegisterType<AudioListener, Behaviour>("AudioListener");
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterRenderTypes();
}

}  // namespace ss
