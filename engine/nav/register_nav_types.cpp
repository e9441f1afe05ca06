/*
 * Registers the agent and surface components by name, each with Behaviour as its base.
 */
#include "engine/nav/register_nav_types.h"

#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace ss {

void RegisterNavTypes() {
    RegisterType<NavAgent, Behaviour>("NavAgent");
    RegisterType<NavMeshSurface, Behaviour>("NavMeshSurface");
}

}  // namespace ss
