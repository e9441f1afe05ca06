#pragma once
// A per-scene system the frame drives (the physics world, the navigation
// world, animation). Services are created on first use and end with their
// scene.
namespace ss {

class SceneService {
  public:
    virtual ~SceneService() = default;
    // One fixed step of `dt` seconds: step, then deliver its events.
    virtual void FixedStep(float /*dt*/) {}
    // After the behaviours' Update (agents, steering).
    virtual void Update(float /*dt*/) {}
    // After delayed calls and routines: animation parameters to states.
    virtual void Animate(float /*dt*/) {}
    // After LateUpdate.
    virtual void LateUpdate(float /*dt*/) {}
};

}  // namespace ss
