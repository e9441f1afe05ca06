/*
 * Finds classes, fields and operations by name and applies them to live objects. The registry maps
 * both a registered name and a C++ type to one TypeInfo, and member lookups walk from that class
 * up its base links. CallOperation, GetField and SetField share one path: take the object's
 * dynamic type, find the member, then run the function stored with it. A failed lookup or
 * conversion comes back as text in the CallResult, so classes have to be registered before their
 * objects can be reached this way.
 */
#include "engine/core/reflection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace ss {

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Quat:
            return "quat";
        case FieldKind::Ref:
            return "reference";
        case FieldKind::Array:
            return "array";
    }
    return "?";
}

std::string FieldType::Describe() const {
    if (kind == FieldKind::Ref) return "reference to " + refClass;
    if (kind == FieldKind::Array) {
        if (element == FieldKind::Ref) return "array of references to " + refClass;
        return std::string("array of ") + FieldKindName(element);
    }
    return FieldKindName(kind);
}

namespace reflect {
// Prefers the registered name. Otherwise it demangles the C++ name and drops the namespaces, so
// ss::Door gives "Door"; if demangling fails, the raw type name is used.
std::string ClassNameOf(const std::type_info& t) {
    if (const TypeInfo* info = TypeRegistry::Get().Of(t)) return info->name;
    int status = 0;
    char* raw = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : t.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null.
    std::free(raw);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace reflect

// Searches the class itself before its bases, so a derived field hides a base field of the same
// name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

// The argument count is part of the match. A derived Play taking one argument does not hide a base
// Play taking none: a search with zero arguments passes over the first and finds the second.
const OperationInfo* TypeInfo::FindOperation(std::string_view op, size_t argCount) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& o : t->operations)
            if (o.name == op && o.params.size() == argCount) return &o;
    return nullptr;
}

bool TypeInfo::HasOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& o : t->operations)
            if (o.name == op) return true;
    return false;
}

// Compares addresses, not names, which relies on a class having a single TypeInfo. A class counts
// as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so registration code does not depend on the initialization order of
    // globals.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Object& o) const {
    // Object is polymorphic, so typeid yields the most derived class. The match is exact: an
    // unregistered subclass of a registered class gives null.
    return Of(typeid(o));
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index t) {
    // A deque keeps its elements in place when it grows at the end, so the pointers in both maps,
    // and the reference returned here, survive later additions.
    TypeInfo& info = types_.emplace_back();
    info.name = std::move(name);
    info.type = t;
    // Adding a name again redirects the lookup to the new entry, while the older one stays in
    // types_ and still appears in All.
    byName_[info.name] = &info;
    byType_[t] = &info;
    return info;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& t : types_) out.push_back(&t);
    return out;
}

namespace {
// Fits one argument to a parameter kind. Numbers go through ToInt or ToFloat and are stored again
// in the exact kind wanted; bools and strings must match already.
bool Convert(FieldKind kind, const Value& in, Value& out) {
    switch (kind) {
        case FieldKind::Bool:
            if (!in.Is<bool>()) return false;
            out = in;
            return true;
        case FieldKind::Int: {
            int i;
            if (!in.ToInt(i)) return false;
            out = Value(i);
            return true;
        }
        case FieldKind::Float: {
            float f;
            if (!in.ToFloat(f)) return false;
            out = Value(f);
            return true;
        }
        case FieldKind::Ref:
            // None is accepted so that a caller can pass an empty reference.
            if (!in.Is<ObjectValue>() && !in.IsNone()) return false;
            out = in;
            return true;
        case FieldKind::String:
            if (!in.Is<std::string>()) return false;
            out = in;
            return true;
        default:
            // Vectors, quaternions and arrays are passed on as they came, with no kind check at
            // this point.
            out = in;
            return true;
    }
}
}  // namespace

bool ConvertArguments(const OperationInfo& op, std::span<const Value> in, ValueList& out,
                      std::string& error) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        if (!Convert(op.params[i], in[i], out[i])) {
            error = op.className + "." + op.name + ": argument " + std::to_string(i + 1) +
                    " should be " + FieldKindName(op.params[i]) + ", got " + in[i].KindName();
            return false;
        }
    return true;
}

CallResult CallOperation(Object& target, std::string_view op, std::span<const Value> args) {
    CallResult r;
    const TypeInfo* type = TypeRegistry::Get().Of(target);
    if (!type) {
        r.error = "object of an unregistered class has no operation '" + std::string(op) + "'";
        return r;
    }
    const OperationInfo* info = type->FindOperation(op, args.size());
    if (!info) {
        r.error = type->name + " has no operation '" + std::string(op) + "'";
        // Tells a wrong argument count apart from an unknown name, so the message points at the
        // actual mistake.
        if (type->HasOperation(op))
            r.error += " taking " + std::to_string(args.size()) + " argument(s)";
        return r;
    }
    ValueList converted;
    if (!ConvertArguments(*info, args, converted, r.error)) return r;
    // invoke expects values that already match its parameters, so it has to run after the
    // conversion.
    r.value = info->invoke(target, converted);
    r.ok = true;
    return r;
}

CallResult GetField(const Object& target, std::string_view field) {
    CallResult r;
    const TypeInfo* type = TypeRegistry::Get().Of(target);
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) {
        r.error = (type ? type->name : std::string("object")) + " has no field '" +
                  std::string(field) + "'";
        return r;
    }
    r.value = f->get(target);
    r.ok = true;
    return r;
}

CallResult SetField(Object& target, std::string_view field, const Value& value) {
    CallResult r;
    const TypeInfo* type = TypeRegistry::Get().Of(target);
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) {
        r.error = (type ? type->name : std::string("object")) + " has no field '" +
                  std::string(field) + "'";
        return r;
    }
    // The setter reports failure as text, and an empty string means the value was stored.
    std::string err = f->set(target, value);
    if (!err.empty()) {
        r.error = type->name + "." + f->name + ": " + err;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace ss
