#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/content_files.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("meshFile", &NavMeshSurface::meshFile_)
        .Field("sharedGeometry", &NavMeshSurface::sharedGeometry_)
        .Field("agentRadius", &NavMeshSurface::agentRadius_)
        .Field("agentHeight", &NavMeshSurface::agentHeight_)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb_)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope_)
        .Field("cellSize", &NavMeshSurface::cellSize_)
        .Within(0.01, 10)
        .Field("cellHeight", &NavMeshSurface::cellHeight_)
        .Field("tileSize", &NavMeshSurface::tileSize_)
        .Within(8, 1024)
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
    std::vector<const Transform*> roots{&transform()};
    for (const Ref<GameObject>& shared : sharedGeometry_) {
        if (const GameObject* g = shared.get()) roots.push_back(&g->transform());
    }
    return CollectNavGeometry(roots, stats);
}

void NavMeshSurface::OnEnable() {
    NavWorld& world = scene().Service<NavWorld>();
    if (!meshFile_.empty()) {
        std::string why;
        const std::filesystem::path root = engine().scenes().bakedRoot();
        // A link inside the folder may not lead out of it either.
        if (ContentFiles::IsInside(meshFile_, why) &&
            file_read::ResolvesInside(root, root / meshFile_, why)) {
            const std::string path = (root / meshFile_).string();
            NavMeshResult loaded = NavMeshFile::Load(path);
            if (loaded.ok()) return world.SetMesh(std::move(loaded.mesh));
            log::Error(loaded.error + "; baking instead");
        } else {
            log::Error("nav mesh surface on '" + gameObject().Path() + "': meshFile: " + why +
                       "; baking instead");
        }
    }
    NavGeometryStats stats;
    NavGeometry geometry = CollectGeometry(&stats);
    for (const std::string& path : stats.skipped) {
        log::Error("nav bake: the walkable collider on '" + path +
                   "' has no triangles to bake; left out");
    }
    if (!engine().scenes().repeatableLoads()) {
        return world.BakeInBackground(std::move(geometry), settings());
    }
    NavMeshResult baked = NavMeshBuilder(settings()).Bake(geometry);
    if (!baked.ok()) {
        log::Error(baked.error);
        return;
    }
    world.SetMesh(std::move(baked.mesh));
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
