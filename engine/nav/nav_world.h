#pragma once
// A scene's navigation: its mesh, the crowd walking it and the NavAgent
// components in it. The frame updates it once, after the behaviours' Update:
// new destinations and speeds set by scripts this frame take effect in the
// same frame, then every agent's object is moved to its agent.
//
// A level's mesh arrives by SetMesh, or by a bake or load in the background
// whose result is installed by the first update after it finishes. Agents
// enabled before that wait for it, off the mesh; agents already walking are
// placed again on a new mesh where their objects stand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene_service.h"

namespace ss {

class NavAgent;
class NavMeshJob;
class Scene;

class NavWorld final : public SceneService {
  public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;

    void SetMesh(std::unique_ptr<NavMesh> mesh);
    void BakeInBackground(NavGeometry geometry, const NavBakeSettings& settings);
    void LoadInBackground(std::string path);
    // The baked file if it loads, else a bake of `geometry` (the file's
    // fault is logged).
    void LoadOrBakeInBackground(std::string path, NavGeometry geometry,
                                const NavBakeSettings& settings);
    // A background bake or load under way.
    bool loading() const { return job_ != nullptr; }
    // 0..1 while loading, 1 otherwise.
    float progress() const;
    // Why the last background bake or load failed (also logged); empty when
    // it did not.
    const std::string& error() const { return error_; }

    NavMesh* mesh() { return mesh_.get(); }
    // Goes up by one with every mesh installed (or taken away): a query or
    // path made on the mesh of an older count points into freed memory,
    // even when the new mesh happens to sit at the old one's address.
    uint64_t meshInstalls() const { return meshInstalls_; }
    NavCrowd* crowd() { return crowd_.get(); }
    const NavCrowdSettings& crowdSettings() const { return crowdSettings_; }
    void SetCrowdSettings(const NavCrowdSettings& settings) { crowdSettings_ = settings; }
    size_t agentCount() const { return agents_.size(); }

    void Update(float dt) override;

    // NavAgent's side.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);

  private:
    void Install(std::unique_ptr<NavMesh> mesh);
    void Place(NavAgent& agent);
    void Poll();

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::unique_ptr<NavMeshJob> job_;
    NavCrowdSettings crowdSettings_;
    std::string error_;
    std::vector<NavAgent*> agents_;
    uint64_t meshInstalls_ = 0;
};

}  // namespace ss
