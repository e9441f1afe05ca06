#pragma once
// Turns the loaded scenes (the active one and the kept-alive objects) into
// what the Renderer draws each frame: the main camera's view, the light and
// fog, static renderers merged into batches, dynamic renderers, particles as
// billboards, world-space canvases (health bars) as camera-facing quads, and
// the overlay interface.
//
// Static batches are rebuilt only when the set of live static renderers
// changes (a scene switch, a level's district switched on), so a steady
// frame walks flat lists and allocates nothing: the DrawList and UiCanvas it
// fills keep their storage from frame to frame.
//
// Needs the GL context current while it is made, used and ended (it owns the
// batches and, through SceneAssets, meshes and pictures).
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_interface_drawer.h"
#include "engine/render/static_batch.h"
#include "engine/render/ui_canvas.h"

namespace ss {

class Engine;
class Scene;

class SceneRenderer {
  public:
    struct Stats {
        int batchedRenderers = 0;   // static renderers in the batches
        int batchGroups = 0;        // draw calls the batches cost in the lit pass
        int batchCasterGroups = 0;  // and in the shadow pass (at most)
        int batchBuilds = 0;        // times the batches were (re)built
        int dynamicRenderers = 0;   // drawn this frame
        int particles = 0;
        int worldQuads = 0;
    };

    SceneRenderer(Engine& engine, SceneAssets& assets);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Fills `world` and `ui` for a frame of `pixels`. Returns false when no
    // camera is live: `world` then holds nothing worth drawing (pass null to
    // the Renderer, which clears to black) and only the interface shows.
    bool Describe(glm::ivec2 pixels, DrawList& world, UiCanvas& ui);

    const Stats& stats() const { return stats_; }
    SceneAssets& assets() { return assets_; }

  private:
    void RebuildStaticBatch();
    const Material* BatchMaterial(const Material& look);
    void DescribeRenderers(DrawList& world);
    void DescribeParticles(Scene& scene, DrawList& world);

    Engine& engine_;
    SceneAssets& assets_;
    SceneInterfaceDrawer interface_;
    StaticBatch batch_;
    // What the batch's groups point at; a deque so the addresses stay put.
    std::deque<Material> batchMaterials_;
    uint64_t batchVersion_ = 0;
    Stats stats_;
};

}  // namespace ss
