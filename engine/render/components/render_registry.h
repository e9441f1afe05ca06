#pragma once
// Everything the scene renderer draws, listed as it goes live: renderers,
// cameras, lights and render settings register themselves while they are
// active and enabled. The registry is a service of the kept scene, so one
// list covers the active scene and kept-alive objects, survives loads and
// follows objects moved into the kept scene; the renderer walks these lists
// every frame instead of the whole hierarchy.
//
// Static renderers are merged into batches by the renderer; `staticVersion`
// changes whenever the set of live static renderers does (a scene switch, a
// district switched on), which is when the batches are rebuilt.
#include <cstdint>
#include <vector>

#include "engine/scene/scene_service.h"

namespace ss {

class CameraComponent;
class Engine;
class Light;
class MeshRenderer;
class RenderSettings;
class Scene;

class RenderRegistry final : public SceneService {
  public:
    explicit RenderRegistry(Scene& scene);
    ~RenderRegistry() override;
    static RenderRegistry& Of(Engine& engine);
    // Null when nothing has registered yet (headless runs with no renderer
    // components never make one).
    static RenderRegistry* Find(Engine& engine);

    const std::vector<MeshRenderer*>& dynamicRenderers() const { return dynamic_; }
    const std::vector<MeshRenderer*>& staticRenderers() const { return static_; }
    const std::vector<CameraComponent*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<RenderSettings*>& settings() const { return settings_; }
    uint64_t staticVersion() const { return staticVersion_; }

    // The camera the frame is seen through: the first live camera tagged
    // "MainCamera", else the first live camera, else null.
    CameraComponent* MainCamera() const;

    // Component side. Add and Remove are idempotent.
    void Add(MeshRenderer& r, bool isStatic);
    void Remove(MeshRenderer& r);
    void Add(CameraComponent& c);
    void Remove(CameraComponent& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(RenderSettings& s);
    void Remove(RenderSettings& s);

  private:
    template <class T>
    void Enlist(std::vector<T*>& list, T& item);
    template <class T>
    void Delist(std::vector<T*>& list, T& item);

    std::vector<MeshRenderer*> dynamic_;
    std::vector<MeshRenderer*> static_;
    std::vector<CameraComponent*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    uint64_t staticVersion_ = 1;
};

}  // namespace ss
