#pragma once
// The forms' gun volley: one projectile at each of two muzzles with the
// muzzle's position and rotation, then a muzzle flash at each that ends one
// second later. Copies come from the scene's spawn pool.
#include <vector>

#include "engine/core/ref.h"

namespace ss {
class Engine;
class GameObject;
class Transform;
}  // namespace ss

namespace ss::game {

// Does nothing without two live muzzles; an unset template is skipped.
void TwinMuzzleVolley(Engine& engine, const Ref<GameObject>& projectile,
                      const Ref<GameObject>& flash, const std::vector<Ref<Transform>>& muzzles);

}  // namespace ss::game
