// Bakes the navigation mesh files named by the scenes' NavMeshSurfaces, so a
// level loads its mesh instead of baking it while the player waits.
//
//   bake_navmesh [--content DIR] [--out DIR] [SCENE ...]
//
// Scenes are names or build positions from DIR/build.json (default: every
// scene in it). Files are written under --out (default: the build tree's
// baked/ folder, where the game looks for them). Exits 1 if anything
// failed, 2 on a bad command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/nav_content_bake.h"
#include "engine/scene/content_build_list.h"
#include "engine/scene/content_files.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "bake_navmesh: %s\nusage: bake_navmesh [--content DIR] [--out DIR] [SCENE ...]\n",
                 problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = STEELSTRIDE_SOURCE_DIR "/content";
    std::string out = ss::SceneManager::DefaultBakedRoot().string();
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--content") {
            if (i + 1 >= argc) return Usage("--content needs a folder");
            content = argv[++i];
        } else if (arg == "--out") {
            if (i + 1 >= argc) return Usage("--out needs a folder");
            out = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            return Usage("bakes navigation mesh files");
        } else if (arg.starts_with("-")) {
            return Usage("unknown option '" + std::string(arg) + "'");
        } else {
            scenes.emplace_back(arg);
        }
    }

    if (out.empty()) return Usage("--out needs a folder (this build has no baked folder)");
    ss::Engine engine;
    ss::RegisterKitTypes();
    ss::game::RegisterGameTypes();
    const ss::ContentFiles files(content);
    ss::BuildList list;
    ss::ContentErrors errors;
    if (!list.Load(files, errors)) {
        std::fprintf(stderr, "%s\n", errors.Summary("cannot read the build list").c_str());
        return 1;
    }
    std::vector<const ss::BuildEntry*> entries;
    if (scenes.empty()) {
        for (const ss::BuildEntry& e : list.entries()) entries.push_back(&e);
    }
    for (const std::string& name : scenes) {
        const auto position = ss::SceneManager::AsBuildPosition(name);
        const ss::BuildEntry* e = position ? list.At(*position) : list.Find(name);
        if (!e) return Usage("no scene '" + name + "' in the build list (" + list.Names() + ")");
        entries.push_back(e);
    }

    ss::NavContentBakeReport report;
    bool ok = true;
    for (const ss::BuildEntry* e : entries)
        ok = ss::BakeSceneNavMeshes(engine, files, *e, out, report) && ok;
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    for (const std::string& error : report.errors)
        std::fprintf(stderr, "error: %s\n", error.c_str());
    std::printf("%d navigation mesh file(s) written, %zu error(s)\n", report.written,
                report.errors.size());
    return ok ? 0 : 1;
}
