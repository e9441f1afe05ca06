#pragma once
// A tank: no locomotion of its own. Every frame it turns to face the player's
// current form and, while the player is in range, fires a rocket from its
// first weapon pivot at a fixed rate. Its death reports the kill, leaves an
// explosion and a wreck, paints the hull with the damaged look and ends the
// tank's object.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class MeshRenderer;
class Slider;
}  // namespace ss

namespace ss::game {

class EnemyTank : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyTank>& t);

    void Start() override;
    void Update() override;

    void ReduceEnemyHealth(float damage);
    // Paints the hull, turret and wheel meshes with the damaged look.
    void DestroyedMeshColor();

    ss::Ref<ss::GameObject> rocket;
    std::vector<ss::Ref<ss::GameObject>> WeaponsPivot;
    // Compared with the SQUARED distance to the player.
    float maxRange = 0.0f;
    float tankHealth = 0.0f;
    ss::Ref<ss::Slider> healthSlider;
    ss::Ref<ss::Transform> target;
    ss::Ref<ss::GameObject> blast;
    float fireRate = 1.0f;
    int destroyPoints = 0;
    // A renderer (usually in a template) whose look is the damaged paint.
    ss::Ref<ss::MeshRenderer> damageMat;
    ss::Ref<ss::GameObject> destroyedMesh;

    bool dead() const { return dead_; }
    bool isInRange() const { return isInRange_; }

  private:
    // The hull's look with the damaged paint in place of its own, made at
    // start so the death frame only assigns it.
    struct Look {
        glm::vec4 color{1.0f};
        std::string texture;
        glm::vec2 uvScale{1.0f};
        glm::vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
    };
    static void Paint(ss::Transform* part, const Look& look);

    glm::vec3 playerPos_{0.0f};
    bool dead_ = false;
    double nextFireTime_ = 0.0;
    bool isInRange_ = false;
    Look tankMaterials_;
    bool haveLook_ = false;
};

}  // namespace ss::game
