#pragma once
// Fields and operations of script classes by name. One registry serves the
// content loader (fields), interface and animation bindings and delayed calls
// (operations), the scenario runner and tests.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/value.h"

namespace ss {

class Component;
class Object;

enum class FieldKind : uint8_t { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Ref, Array };
const char* FieldKindName(FieldKind k);

struct FieldType {
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;  // for arrays
    std::string refClass;                // for references (or arrays of them): the class expected
    std::string Describe() const;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // False for state the game computes: content may not set it, tests and
    // the runner may still read it.
    bool contentSettable = true;
    bool isStatic = false;
    // Content must set it: a reference (or array of references) must lead
    // somewhere, any other field must be written in the content. Checked by the
    // content loader after references are resolved; see docs/content.md.
    bool required = false;
    // Sizes and counts content may give: every number of the field's value
    // (each component of a vector, each element of an array) must lie in
    // [least, most]. Fields without it take any number their type holds.
    struct Bounds {
        double least, most;
    };
    std::optional<Bounds> within;
    std::function<Value(const Object&)> get;
    // Returns an empty string on success, otherwise what was wrong.
    std::function<std::string(Object&, const Value&)> set;
    // Calls `fn` on every object id the field holds (for re-pointing copies).
    std::function<void(Object&, const std::function<void(ObjectId&)>&)> visitRefs;
};

struct OperationInfo {
    std::string name;
    std::vector<FieldKind> params;
    std::string className;
    // Arguments must already match `params` (see Call for checked calls).
    std::function<Value(Object&, std::span<const Value>)> invoke;
    // Fast path for delayed calls and bindings of operations with no argument.
    void (*invoke0)(Object&, const void* fn) = nullptr;
    alignas(16) unsigned char fnStorage[16] = {};
};

class TypeInfo {
  public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::deque<OperationInfo> operations;
    // A rule the content must keep that no single field can express (enough
    // spawn points for a wave). Run by the content loader after references
    // are resolved; returns what is wrong, or an empty string.
    std::function<std::string(const Object&)> contentCheck;

    const FieldInfo* FindField(std::string_view field) const;
    // Several operations may share a name with different argument counts.
    const OperationInfo* FindOperation(std::string_view op, size_t argCount) const;
    bool HasOperation(std::string_view op) const;
    bool IsA(const TypeInfo& other) const;
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& fi : fields) f(fi);
    }
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Of(std::type_index t) const;
    const TypeInfo* Of(const Object& o) const;
    template <class T>
    const TypeInfo* Of() const {
        return Of(typeid(T));
    }
    TypeInfo& Add(std::string name, std::type_index t);
    std::vector<const TypeInfo*> All() const;

  private:
    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Checked reflective access; errors name the class and the member.
struct CallResult {
    bool ok = false;
    Value value;
    std::string error;
};
CallResult CallOperation(Object& target, std::string_view op, std::span<const Value> args);
CallResult GetField(const Object& target, std::string_view field);
CallResult SetField(Object& target, std::string_view field, const Value& value);
// Converts arguments to the operation's parameter kinds or says why not.
bool ConvertArguments(const OperationInfo& op, std::span<const Value> in, ValueList& out,
                      std::string& error);

}  // namespace ss
