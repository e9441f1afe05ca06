#pragma once
// Gives its scene a navigation mesh for the walkable colliders under its
// object (a district) and under the `sharedGeometry` objects (the ground
// every district stands on): when enabled it loads the baked file
// `meshFile` (relative to the baked folder, see SceneManager::bakedRoot) at
// once, so the mesh is in place in the frame the level starts, whatever the
// machine. When no file is named, or the named file will not load (logged
// as an error naming the file and the fault), it bakes the mesh instead: in
// the background, or at once where runs must repeat frame for frame.
// The mesh becomes the scene's NavWorld mesh, so a level that switches on
// its district switches on its mesh with it. tools/bake_navmesh writes the
// files at build time.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

namespace ss {

template <class T>
class TypeBuilder;
struct NavGeometryStats;

class NavMeshSurface : public Behaviour {
  public:
    NavMeshSurface() = default;
    NavMeshSurface(const NavMeshSurface& other) = default;
    static void Reflect(TypeBuilder<NavMeshSurface>& t);

    void OnEnable() override;

    // The content's bake settings over the defaults.
    NavBakeSettings settings() const;
    const std::string& meshFile() const { return meshFile_; }
    void SetMeshFile(std::string file) { meshFile_ = std::move(file); }
    // The walkable geometry under this object, as the bake sees it.
    NavGeometry CollectGeometry(NavGeometryStats* stats = nullptr) const;
    // 0..1 while the scene's mesh is being loaded or baked, else 1.
    float progress() const;

  private:
    std::string meshFile_;
    std::vector<Ref<GameObject>> sharedGeometry_;
    float agentRadius_ = NavBakeSettings{}.agentRadius;
    float agentHeight_ = NavBakeSettings{}.agentHeight;
    float agentMaxClimb_ = NavBakeSettings{}.agentMaxClimb;
    float agentMaxSlope_ = NavBakeSettings{}.agentMaxSlope;
    float cellSize_ = NavBakeSettings{}.cellSize;
    float cellHeight_ = NavBakeSettings{}.cellHeight;
    int tileSize_ = NavBakeSettings{}.tileSize;
};

}  // namespace ss
