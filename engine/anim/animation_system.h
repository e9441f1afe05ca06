#pragma once
// The frame's animation step (step 5): every live animator of every scene,
// in the order they went live. Kept by the scene that lives as long as the
// engine, so an animator kept across loads keeps playing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/scene_service.h"

namespace ss {

class Animator;
class Engine;
class Scene;

class AnimationSystem final : public SceneService {
  public:
    explicit AnimationSystem(Scene&) {}
    ~AnimationSystem() override;
    static AnimationSystem& Of(Engine& engine);

    void Add(Animator& a);
    void Remove(Animator& a);
    size_t liveCount() const { return live_; }
    void Animate(float dt) override;

  private:
    // Holes left by animators that went away mid-step are closed after it.
    std::vector<Animator*> list_;
    size_t live_ = 0;
    bool stepping_ = false;
    bool holes_ = false;
};

}  // namespace ss
