#pragma once
// Bakes, ahead of time, the mesh files that a scene's NavMeshSurfaces name,
// from the scene's content as it would load (the scene is built dormant and
// never started). The work of tools/bake_navmesh, kept here so that tests
// run it too.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ss {

class ContentFiles;
class Engine;
struct BuildEntry;

struct NavContentBakeReport {
    // One line per surface: what was baked where, or why it was skipped.
    std::vector<std::string> lines;
    // Every error, each naming the scene, the surface and the fault.
    std::vector<std::string> errors;
    int written = 0;
    // Files written so far, each with the surface it was baked from: copies
    // of one district (levels that share a layout) name the same file, and
    // it is baked once.
    std::map<std::string, std::string> bakedFrom;
};

// Writes each file at `outRoot` / meshFile. Appends to `report`; true when
// nothing went wrong.
bool BakeSceneNavMeshes(Engine& engine, const ContentFiles& files, const BuildEntry& entry,
                        const std::filesystem::path& outRoot, NavContentBakeReport& report);

}  // namespace ss
