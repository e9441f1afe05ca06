#pragma once
// A soldier's bullet: whatever enters its trigger ends it (hidden, not
// destroyed: the copy goes back to the pool), and a player's body or head
// pays for it through the level manager. Its flight is the template's
// ProjectileFlight, which also keeps the first-strike rule: two entries in
// one physics step cost the player once.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ProjectileFlight;

class EnemyBullet : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyBullet>& t);

    void Awake() override;
    void OnTriggerEnter(ss::Collider& other) override;

  private:
    ss::Ref<ProjectileFlight> flight_;
};

}  // namespace ss::game
