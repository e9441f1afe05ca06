/*
 * Turns the names written in a script line into live objects and values, and compares values. An
 * object is looked up by path or by class, then Resolve follows fields from it one at a time
 * through reflection; ResolveObject and ToValue build on that lookup. Nothing found is kept, so
 * each result reflects the scenes at the moment of the call. FindObject just returns null on
 * failure, while the others also put a text in `error`.
 */
#include "app/scenario/scenario_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss::app {

GameObject* ScenarioWorld::FindObject(std::string_view path) const {
    if (GameObject* g = engine_.activeScene().Find(path)) return g;
    return engine_.persistentScene().Find(path);
}

// Keeps the first match in the engine's visiting order; visits after it return at once because
// `found` is set. Only the object has to be active: whether the component is enabled is not asked.
Object* ScenarioWorld::FindByClass(const std::string& className, std::string& error) const {
    const TypeInfo* type = TypeRegistry::Get().Find(className);
    if (!type) {
        error = "no class '" + className + "' is registered";
        return nullptr;
    }
    Object* found = nullptr;
    engine_.ForEachLoadedObject([&](GameObject& g) {
        if (found || !g.activeInHierarchy()) return;
        // A GameObject is not among its own components, so this class is matched by the object
        // itself.
        if (type->type == typeid(GameObject)) {
            found = &g;
            return;
        }
        for (const auto& c : g.components()) {
            const TypeInfo* t = TypeRegistry::Get().Of(*c);
            if (t && t->IsA(*type)) {
                found = c.get();
                return;
            }
        }
    });
    if (!found) error = "no active object carries " + className;
    return found;
}

// `follow` must not exceed the number of members. For Player.weapon.ammo, a follow of 1 returns
// the object held in `weapon` and leaves `ammo` to the caller; a follow of 0 returns the Player
// itself.
Object* ScenarioWorld::Resolve(const Target& target, size_t follow, std::string& error) const {
    Object* at = nullptr;
    if (target.path.empty()) {
        at = FindByClass(target.className, error);
    } else {
        GameObject* g = FindObject(target.path);
        if (!g) {
            error = "no object at " + target.path;
            return nullptr;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(target.className);
        if (!type) {
            error = "no class '" + target.className + "' is registered";
            return nullptr;
        }
        if (type->type == typeid(GameObject)) {
            at = g;
        } else {
            for (const auto& c : g->components()) {
                const TypeInfo* t = TypeRegistry::Get().Of(*c);
                if (t && t->IsA(*type)) {
                    at = c.get();
                    break;
                }
            }
            if (!at) error = target.path + " has no " + target.className;
        }
    }
    std::string walked =
        target.path.empty() ? target.className : target.path + ":" + target.className;
    // A failed lookup above leaves `at` null, so the loop does not run and the error already set
    // is kept. An empty field ends the walk the same way.
    for (size_t i = 0; at && i < follow; ++i) {
        CallResult r = GetField(*at, target.members[i]);
        walked += "." + target.members[i];
        if (!r.ok) {
            error = r.error;
            return nullptr;
        }
        if (!r.value.Is<ObjectValue>()) {
            error = walked + " holds " + r.value.KindName() + ", not an object";
            return nullptr;
        }
        at = r.value.ToObject();
        if (!at) error = walked + " is empty";
    }
    return at;
}

GameObject* ScenarioWorld::ResolveObject(const Command& c, std::string& error) const {
    if (!c.objectPath.empty()) {
        GameObject* g = FindObject(c.objectPath);
        if (!g) error = "no object at " + c.objectPath;
        return g;
    }
    // All members are followed here, the last included, since the field itself must hold the
    // object.
    Object* o = Resolve(c.target, c.target.members.size(), error);
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* comp = dynamic_cast<Component*>(o)) return &comp->gameObject();
    error = c.target.text + " is not an object";
    return nullptr;
}

bool ScenarioWorld::ToValue(const Literal& literal, Value& out, std::string& error) const {
    if (literal.kind != Literal::Kind::Path) {
        out = literal.value;
        return true;
    }
    std::string path = literal.path;
    std::string cls;
    // /Canvas/Pause:Button splits into the path /Canvas/Pause and the class Button; without a
    // colon the reference is to the object itself.
    if (const size_t colon = path.find(':'); colon != std::string::npos) {
        cls = path.substr(colon + 1);
        path.resize(colon);
    }
    GameObject* g = FindObject(path);
    if (!g) {
        error = "no object at " + path;
        return false;
    }
    if (cls.empty()) {
        out = Value(static_cast<const Object*>(g));
        return true;
    }
    // A Target without members, resolved with a follow of 0, reuses the search for a component on
    // a given object.
    Target t;
    t.path = path;
    t.className = cls;
    Object* o = Resolve(t, 0, error);
    if (!o) return false;
    out = Value(static_cast<const Object*>(o));
    return true;
}

namespace {

// Reduces a component to its object, so a field holding a component equals a path that names the
// object. An empty reference stays null, and two of those are equal.
const Object* ObjectOf(const Value& v) {
    Object* o = v.ToObject();
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return o;
}

// The tolerance is 0.0001 for values up to 1 in size and grows with the larger one beyond that: at
// 1000 it is about 0.1, so 1000 and 1000.05 are close.
bool Close(float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

template <class V>
bool CloseVec(const V& a, const V& b) {
    for (int i = 0; i < V::length(); ++i)
        if (!Close(a[i], b[i])) return false;
    return true;
}

}  // namespace

// `result` is written only when true is returned. Two values that both convert to float compare as
// numbers, whatever their kinds; all others must be of the same kind on both sides.
bool Matches(const Value& found, Compare op, const Value& expected, bool& result,
             std::string& error) {
    const bool ordering = op != Compare::Eq && op != Compare::Ne;
    float a = 0, b = 0;
    if (found.ToFloat(a) && expected.ToFloat(b)) {
        switch (op) {
            case Compare::Eq:
                result = Close(a, b);
                break;
            case Compare::Ne:
                result = !Close(a, b);
                break;
            // Ordering uses the plain values, without the tolerance of Eq and Ne.
            case Compare::Lt:
                result = a < b;
                break;
            case Compare::Le:
                result = a <= b;
                break;
            case Compare::Gt:
                result = a > b;
                break;
            case Compare::Ge:
                result = a >= b;
                break;
        }
        return true;
    }
    bool equal = false;
    if (found.Is<ObjectValue>() && expected.Is<ObjectValue>()) {
        equal = ObjectOf(found) == ObjectOf(expected);
    } else if (found.Is<bool>() && expected.Is<bool>()) {
        equal = found.As<bool>() == expected.As<bool>();
    } else if (found.Is<std::string>() && expected.Is<std::string>()) {
        equal = found.As<std::string>() == expected.As<std::string>();
    } else if (found.Is<glm::vec2>() && expected.Is<glm::vec2>()) {
        equal = CloseVec(found.As<glm::vec2>(), expected.As<glm::vec2>());
    } else if (found.Is<glm::vec3>() && expected.Is<glm::vec3>()) {
        equal = CloseVec(found.As<glm::vec3>(), expected.As<glm::vec3>());
    } else if (found.Is<glm::vec4>() && expected.Is<glm::vec4>()) {
        equal = CloseVec(found.As<glm::vec4>(), expected.As<glm::vec4>());
    } else {
        error = std::string("cannot compare ") + found.KindName() + " " + found.ToString() +
                " with " + expected.KindName();
        return false;
    }
    if (ordering) {
        error = std::string("only numbers can be ordered; found ") + found.KindName() + " " +
                found.ToString();
        return false;
    }
    result = op == Compare::Eq ? equal : !equal;
    return true;
}

}  // namespace ss::app
