#include "game/combat/damage_dispatch.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/level/game_manager.h"

namespace ss::game {

namespace {

bool IsClass(const Component& c, std::string_view className) {
    // Climbing the base types lets a derived receiver answer to its base's name as well as its
    // own.
    for (const TypeInfo* t = TypeRegistry::Get().Of(c); t; t = t->base)
        if (t->name == className) return true;
    return false;
}

bool Call(Component& receiver, std::string_view op, std::span<const Value> args) {
    CallResult r = CallOperation(receiver, op, args);
    // A receiver class without the operation is a content or code fault
    // worth seeing; the strike itself goes on.
    if (!r.ok) log::Error(r.error);
    return r.ok;
}

}  // namespace

Component* FindReceiver(const GameObject& object, std::string_view className) {
    // Component order decides: with two matching receivers on one object, only the earlier one is
    // called.
    for (const auto& c : object.components())
        if (IsClass(*c, className)) return c.get();
    return nullptr;
}

Component* FindReceiverInParents(const GameObject& object, std::string_view className) {
    // A receiver on the object itself hides one on its parent, so a strike reaches a single
    // receiver.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Component* c = FindReceiver(t->gameObject(), className)) return c;
    return nullptr;
}

bool DamageOn(GameObject& object, std::string_view className, std::string_view op, float amount) {
    Component* c = FindReceiver(object, className);
    const std::array<Value, 1> args{Value(amount)};
    // The null test has to come first, because Call takes a reference.
    return c && Call(*c, op, args);
}

bool DamageInParents(GameObject& object, std::string_view className, std::string_view op,
                     float amount) {
    Component* c = FindReceiverInParents(object, className);
    const std::array<Value, 1> args{Value(amount)};
    return c && Call(*c, op, args);
}

bool NotifyOn(GameObject& object, std::string_view className, std::string_view op) {
    Component* c = FindReceiver(object, className);
    return c && Call(*c, op, {});
}

void DamagePlayer(float amount, glm::vec3 from) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->NoteHitSource(from);
    gm->ReducePlayerHealth(amount);
}

void Push(GameObject& object, glm::vec3 impulse) {
    if (Rigidbody* body = object.GetComponent<Rigidbody>()) body->AddImpulse(impulse);
}

}  // namespace ss::game
