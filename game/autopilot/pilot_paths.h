#pragma once
// The autopilot's path query, kept by the scene whose navigation mesh it
// reads. The query points into that mesh, so it may live no longer than
// the mesh: as a service of the scene it ends with the scene, and it is
// made again whenever the scene's navigation installs another mesh. The
// pilot itself keeps nothing that points into a scene.
#include <cstdint>
#include <memory>

#include "engine/nav/nav_query.h"
#include "engine/scene/scene_service.h"

namespace ss {
class NavWorld;
class Scene;
}  // namespace ss

namespace ss::game {

class PilotPaths final : public SceneService {
  public:
    explicit PilotPaths(Scene&) {}

    // The query on `nav`'s mesh now (null without a mesh). `remade` is set
    // when the query was made anew by this call: paths found before it are
    // of another mesh.
    NavQuery* Query(NavWorld& nav, bool& remade);
    // The count of `NavWorld::meshInstalls` the query was made for.
    uint64_t madeForInstall() const { return install_; }

  private:
    std::unique_ptr<NavQuery> query_;
    uint64_t install_ = 0;
};

}  // namespace ss::game
