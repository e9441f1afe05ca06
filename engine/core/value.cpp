#include "engine/core/value.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/game_object.h"

namespace ss {

bool Value::ToFloat(float& out) const {
    // out is written only on success; a bool is not a number here.
    if (auto f = std::get_if<float>(&v)) return out = *f, true;
    if (auto i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    return false;
}

bool Value::ToInt(int& out) const {
    if (auto i = std::get_if<int>(&v)) return out = *i, true;
    // A float converts only when it holds a whole number: 2.5 for an int is a
    // content mistake, not something to truncate quietly.
    if (auto f = std::get_if<float>(&v)) {
        if (std::floor(*f) != *f) return false;
        return out = static_cast<int>(*f), true;
    }
    return false;
}

// Null stands both for a value that is no reference and for a reference whose object is gone;
// Is<ObjectValue>() tells the two apart.
Object* Value::ToObject() const {
    if (auto o = std::get_if<ObjectValue>(&v)) return ObjectRegistry::Find(o->id);
    return nullptr;
}

namespace {
std::string Num(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
// "(1, 2, 3)". Appended piece by piece: GCC 12 takes "(" + a temporary
// string for an overlapping copy and warns.
std::string Tuple(std::initializer_list<float> xs) {
    std::string s = "(";
    for (float x : xs) {
        if (s.size() > 1) s += ", ";
        s += Num(x);
    }
    return s + ")";
}
}  // namespace

std::string Value::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Num(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(glm::vec2 x) const { return Tuple({x.x, x.y}); }
        std::string operator()(glm::vec3 x) const { return Tuple({x.x, x.y, x.z}); }
        std::string operator()(glm::vec4 x) const { return Tuple({x.x, x.y, x.z, x.w}); }
        std::string operator()(glm::quat q) const { return Tuple({q.x, q.y, q.z, q.w}); }
        std::string operator()(const ObjectValue& o) const {
            Object* obj = ObjectRegistry::Find(o.id);
            if (!obj) return "null";
            if (auto* g = dynamic_cast<GameObject*>(obj)) return g->Path();
            if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject().Path();
            return "object";
        }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].ToString();
            return s + "]";
        }
    };
    return std::visit(Visitor{}, v);
}

const char* Value::KindName() const {
    // Indexed by the variant's alternative number, so the order must follow Storage and a new
    // alternative needs a name here.
    static const char* names[] = {"nothing", "bool", "int",  "float",     "string", "vec2",
                                  "vec3",    "vec4", "quat", "reference", "array"};
    return names[v.index()];
}

bool operator==(const Value& a, const Value& b) {
    float fa, fb;
    // Numbers are compared before kinds, so int 2 equals float 2.0.
    if (a.ToFloat(fa) && b.ToFloat(fb)) return fa == fb;
    if (a.v.index() != b.v.index()) return false;
    if (auto oa = std::get_if<ObjectValue>(&a.v)) {
        // Two dead references are equal (both read null).
        return a.ToObject() == b.ToObject() || *oa == b.As<ObjectValue>();
    }
    // Arrays compare element by element through this operator, so [1] equals [1.0].
    return a.v == b.v;
}

}  // namespace ss
