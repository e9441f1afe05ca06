#include "engine/nav/nav_content_bake.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/scene.h"

namespace ss {

bool BakeSceneNavMeshes(Engine& engine, const ContentFiles& files, const BuildEntry& entry,
                        const std::filesystem::path& outRoot, NavContentBakeReport& report) {
    const size_t errorsBefore = report.errors.size();
    ContentErrors contentErrors;
    std::unique_ptr<Scene> scene = LoadSceneContent(engine, files, entry, contentErrors);
    if (!scene) {
        report.errors.push_back(contentErrors.Summary("cannot load scene '" + entry.name + "'"));
        return false;
    }
    std::vector<NavMeshSurface*> surfaces;
    scene->ForEachObject([&](GameObject& g) { g.GetComponents(surfaces); });
    if (surfaces.empty()) {
        report.lines.push_back(entry.name + ": no navigation mesh surface");
        return true;
    }
    for (NavMeshSurface* surface : surfaces) {
        const std::string where = entry.name + " " + surface->gameObject().Path();
        if (surface->meshFile().empty()) {
            report.lines.push_back(where + ": no meshFile, bakes when the scene loads");
            continue;
        }
        std::string why;
        if (!ContentFiles::IsInside(surface->meshFile(), why)) {
            report.errors.push_back(where + ": meshFile: " + why);
            continue;
        }
        if (auto it = report.bakedFrom.find(surface->meshFile()); it != report.bakedFrom.end()) {
            report.lines.push_back(where + ": " + surface->meshFile() + " already baked from " +
                                   it->second);
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        NavGeometryStats stats;
        NavMeshResult baked =
            NavMeshBuilder(surface->settings()).Bake(surface->CollectGeometry(&stats));
        for (const std::string& path : stats.skipped) {
            report.lines.push_back(where + ": left out '" + path +
                                   "', a walkable collider without triangles");
        }
        if (!baked.ok()) {
            report.errors.push_back(where + ": " + baked.error);
            continue;
        }
        const std::filesystem::path out = outRoot / surface->meshFile();
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        if (std::string error = NavMeshFile::Save(*baked.mesh, out.string()); !error.empty()) {
            report.errors.push_back(where + ": " + error);
            continue;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        char line[64];
        std::snprintf(line, sizeof line, " in %.2f s", seconds);
        report.lines.push_back(
            where + ": " + std::to_string(baked.mesh->tileCount()) + " tiles, " +
            std::to_string(baked.mesh->polyCount()) + " polygons -> " + surface->meshFile() + " (" +
            std::to_string(std::filesystem::file_size(out, ec)) + " bytes)" + line);
        ++report.written;
        report.bakedFrom.emplace(surface->meshFile(), where);
    }
    return report.errors.size() == errorsBefore;
}

}  // namespace ss
