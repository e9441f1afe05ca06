#pragma once
// How a striking script reaches the struck object's receiver: by the
// receiver's registered class name and operation name through reflection, so
// a receiver class written later (an enemy, a traffic car) plugs in without
// the damage sources knowing its header. A missing receiver is no damage.
#include <string_view>

#include <glm/vec3.hpp>

namespace ss {
class Component;
class GameObject;
}  // namespace ss

namespace ss::game {

// The first component of `object` whose class is registered as `className`
// (or derives from it), or null.
Component* FindReceiver(const GameObject& object, std::string_view className);
// The same on `object` or its nearest ancestor that carries one.
Component* FindReceiverInParents(const GameObject& object, std::string_view className);

// Calls `op(amount)` on the receiver found on the object itself; returns
// whether a receiver took it.
bool DamageOn(GameObject& object, std::string_view className, std::string_view op, float amount);
// Calls `op(amount)` on the receiver of the object or its nearest ancestor.
bool DamageInParents(GameObject& object, std::string_view className, std::string_view op,
                     float amount);
// Calls `op()` (no amount) on the receiver on the object itself.
bool NotifyOn(GameObject& object, std::string_view className, std::string_view op);
// Damage to the player through the level manager, if one exists; `from` is
// where the hit comes from (the shooter's muzzle, the biter), which the
// interface's hit marker points at.
void DamagePlayer(float amount, glm::vec3 from);
// Pushes the struck object's rigid body once by `impulse` (no body: no push).
void Push(GameObject& object, glm::vec3 impulse);

}  // namespace ss::game
