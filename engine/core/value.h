#pragma once
// A reflected value: what content files, bindings, the scenario runner and
// tests pass to fields and operations by name.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace ss {

struct Value;
using ValueList = std::vector<Value>;

// A reference to an object or a component: the content loader and the
// runner resolve paths to ids; fields convert between object and component.
struct ObjectValue {
    ObjectId id;
    friend bool operator==(const ObjectValue&, const ObjectValue&) = default;
};

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, glm::vec2,
                                 glm::vec3, glm::vec4, glm::quat, ObjectValue, ValueList>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(glm::vec2 x) : v(x) {}
    Value(glm::vec3 x) : v(x) {}
    Value(glm::vec4 x) : v(x) {}
    Value(glm::quat x) : v(x) {}
    Value(ObjectValue o) : v(o) {}
    Value(const Object* o) : v(ObjectValue{o ? o->id() : ObjectId{}}) {}
    Value(ValueList l) : v(std::move(l)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T& As() const {
        return std::get<T>(v);
    }
    // Numbers convert between int and float; everything else must match.
    bool ToFloat(float& out) const;
    bool ToInt(int& out) const;
    Object* ToObject() const;

    // For messages and the scenario runner's `print`.
    std::string ToString() const;
    const char* KindName() const;
};

bool operator==(const Value& a, const Value& b);

}  // namespace ss
