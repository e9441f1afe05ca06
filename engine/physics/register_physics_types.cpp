/*
 * Registers the physics components under string names, each with the base type it is to be known
 * by, and puts Collider ahead of the five types that name it as their base.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace ss {

void RegisterPhysicsTypes() {
    // Registered with void in place of a base type, although the class itself derives from
    // Component.
    RegisterType<Rigidbody, void>("Rigidbody");
    RegisterType<Collider, Behaviour>("Collider");
    RegisterType<BoxCollider, Collider>("BoxCollider");
    RegisterType<SphereCollider, Collider>("SphereCollider");
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterType<MeshCollider, Collider>("MeshCollider");
    RegisterType<CharacterMover, Collider>("CharacterMover");
    RegisterType<ParticleSystem, Behaviour>("ParticleSystem");
}

}  // namespace ss
