#pragma once
// A struck enemy lights up for a moment: `Flash` sets the glow of every
// renderer of the enemy's figure to `flashColor` for `duration` seconds of
// game time, then gives each renderer its own glow back. The enemies'
// damage operations call it for every hit that counts, so a player sees
// which shots land. The figure's renderers are gathered once, at start.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class MeshRenderer;
}  // namespace ss

namespace ss::game {

class HitFlash : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<HitFlash>& t);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Flash();

    glm::vec4 flashColor{1.0f, 0.85f, 0.55f, 1.0f};
    float duration = 0.12f;

    // Seconds of the flash still to run (0: not flashing).
    float flashLeft = 0.0f;

  private:
    void Gather();
    void Restore();

    bool gathered_ = false;
    std::vector<ss::Ref<ss::MeshRenderer>> renderers_;
    std::vector<glm::vec4> glow_;
};

}  // namespace ss::game
