#pragma once
// Gives its scene a navigation mesh for the walkable colliders under its
// object (a district): when enabled it loads the baked file `meshFile`
// (relative to the content folder) in the background, or bakes the mesh
// there and then when no file is named or the file will not load (the fault
// is logged). The mesh becomes the scene's NavWorld mesh once ready, so a
// level that switches on its district switches on its mesh with it.
// tools/bake_navmesh writes the files ahead of time.
#include <string>

#include "engine/core/behaviour.h"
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
    float agentRadius_ = NavBakeSettings{}.agentRadius;
    float agentHeight_ = NavBakeSettings{}.agentHeight;
    float agentMaxClimb_ = NavBakeSettings{}.agentMaxClimb;
    float agentMaxSlope_ = NavBakeSettings{}.agentMaxSlope;
    float cellSize_ = NavBakeSettings{}.cellSize;
    float cellHeight_ = NavBakeSettings{}.cellHeight;
    int tileSize_ = NavBakeSettings{}.tileSize;
};

}  // namespace ss
