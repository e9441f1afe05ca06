/*
 * Turns the walkable colliders below one object into a request for a navigation mesh. OnEnable
 * gathers their triangles on the calling thread, packs the reflected bake values into a
 * NavBakeSettings and hands both to the scene's NavWorld, which loads or bakes in the background.
 * The surface keeps neither mesh nor job, so progress() reports on the scene's world rather than
 * on this one object.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/content_files.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("meshFile", &NavMeshSurface::meshFile_)
        .Field("agentRadius", &NavMeshSurface::agentRadius_)
        .Field("agentHeight", &NavMeshSurface::agentHeight_)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb_)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope_)
        .Field("cellSize", &NavMeshSurface::cellSize_)
        .Field("cellHeight", &NavMeshSurface::cellHeight_)
        .Field("tileSize", &NavMeshSurface::tileSize_)
        .Property("progress", &NavMeshSurface::progress);
}

// Settings without a field on this component, such as the partition method or the region sizes,
// keep the NavBakeSettings defaults.
NavBakeSettings NavMeshSurface::settings() const {
    NavBakeSettings s;
    s.agentRadius = agentRadius_;
    s.agentHeight = agentHeight_;
    s.agentMaxClimb = agentMaxClimb_;
    s.agentMaxSlope = agentMaxSlope_;
    s.cellSize = cellSize_;
    s.cellHeight = cellHeight_;
    s.tileSize = tileSize_;
    return s;
}

NavGeometry NavMeshSurface::CollectGeometry(NavGeometryStats* stats) const {
    return CollectNavGeometry(transform(), stats);
}

void NavMeshSurface::OnEnable() {
    NavWorld& world = scene().Service<NavWorld>();
    // Gathered now even when a file is named: the fallback bake runs on the
    // loading thread, which must not walk the scene.
    NavGeometryStats stats;
    NavGeometry geometry = CollectGeometry(&stats);
    // Moves `geometry` out, so it can run once; both callers return straight after it.
    auto bakeNow = [&] {
        for (const std::string& path : stats.skipped) {
            log::Error("nav bake: the walkable collider on '" + path +
                       "' has no triangles to bake; left out");
        }
        world.BakeInBackground(std::move(geometry), settings());
    };
    if (meshFile_.empty()) return bakeNow();
    std::string why;
    // Tested before the name is joined to the content root, so a name that fails the test never
    // reaches the loader.
    if (!ContentFiles::IsInside(meshFile_, why)) {
        log::Error("nav mesh surface on '" + gameObject().Path() + "': meshFile: " + why +
                   "; baking instead");
        return bakeNow();
    }
    const std::string path = (engine().scenes().contentRoot() / meshFile_).string();
    world.LoadOrBakeInBackground(path, std::move(geometry), settings());
}

float NavMeshSurface::progress() const {
    // 1 also stands for nothing to wait for: not attached, no scene, or a scene without a
    // NavWorld.
    if (!attached()) return 1.0f;
    const NavWorld* world =
        gameObject().scene() ? gameObject().scene()->FindService<NavWorld>() : nullptr;
    return world ? world->progress() : 1.0f;
}

}  // namespace ss
