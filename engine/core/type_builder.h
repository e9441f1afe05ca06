#pragma once
// Typed registration of a script class: one function per class lists its
// fields and operations with member pointers.
//
//     void GameManager::Reflect(TypeBuilder<GameManager>& t) {
//         t.Field("playerHealth", &GameManager::playerHealth)
//          .State("deadOnce", &GameManager::deadOnce)      // read-only for content
//          .Op("StartLevel", &GameManager::StartLevel)
//          .Op("ReducePlayerHealth", &GameManager::ReducePlayerHealth);
//     }
//     // once, at start-up: RegisterType<GameManager, Behaviour>("GameManager");
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace ss {

// Resolves what a content reference or argument points at to a T: the object
// itself, the object of a component, or a component of an object.
template <class T>
T* ResolveAs(Object* o) {
    if (!o) return nullptr;
    // A direct hit wins before any search: a component that is already a T is returned itself, not
    // the first T on its object.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    // Otherwise the search goes through the owning object, so a reference to one component can
    // yield its sibling: asked for a NavAgent and given a Transform, this returns the NavAgent on
    // the same object.
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g)
        if (auto* c = dynamic_cast<Component*>(o)) g = &c->gameObject();
    if (!g) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return g;
    } else {
        return g->GetComponent<T>();
    }
}

namespace reflect {

// Target exists only in the Ref specialisation, so code may name it only behind an if constexpr on
// value.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// What a reference field or an object argument points at: Ref<T> or T*.
template <class D>
struct RefTargetOf {
    using type = std::remove_pointer_t<D>;
};
template <class T>
struct RefTargetOf<Ref<T>> {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
const char* RefClassName();

template <class M>
constexpr FieldKind KindOf() {
    using D = std::remove_cvref_t<M>;
    // bool has to be tested before the integral branch, because std::is_integral_v<bool> is true
    // and it would otherwise be reported as Int. The final static_assert depends on D, so it fires
    // only for a type that matched no branch.
    if constexpr (std::is_same_v<D, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<D, glm::vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<D, glm::vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<D, glm::vec4>)
        return FieldKind::Vec4;
    else if constexpr (std::is_same_v<D, glm::quat>)
        return FieldKind::Quat;
    else if constexpr (IsRef<D>::value || std::is_pointer_v<D>)
        return FieldKind::Ref;
    else if constexpr (IsVector<D>::value)
        return FieldKind::Array;
    else
        static_assert(sizeof(D) == 0, "field type cannot be reflected");
}

std::string ClassNameOf(const std::type_info& t);

template <class M>
FieldType TypeOf() {
    using D = std::remove_cvref_t<M>;
    FieldType ft;
    ft.kind = KindOf<D>();
    if constexpr (IsRef<D>::value) ft.refClass = ClassNameOf(typeid(typename IsRef<D>::Target));
    if constexpr (std::is_pointer_v<D>)
        ft.refClass = ClassNameOf(typeid(std::remove_cv_t<std::remove_pointer_t<D>>));
    // An array describes its elements too: std::vector<Ref<NavAgent>> gives kind Array, element
    // Ref and the class name of NavAgent in refClass.
    if constexpr (IsVector<D>::value) {
        using E = typename IsVector<D>::Element;
        ft.element = KindOf<E>();
        if constexpr (IsRef<E>::value) ft.refClass = ClassNameOf(typeid(typename IsRef<E>::Target));
    }
    return ft;
}

template <class M>
Value ToValue(const M& m) {
    using D = std::remove_cvref_t<M>;
    // Value has one integer and one floating alternative, so enums and integers go out as int, and
    // double narrows to float. A null reference goes out as an ObjectValue with an empty id rather
    // than as none; FromValue reads both as null.
    if constexpr (std::is_same_v<D, bool>)
        return Value(m);
    else if constexpr (std::is_enum_v<D>)
        return Value(static_cast<int>(m));
    else if constexpr (std::is_integral_v<D>)
        return Value(static_cast<int>(m));
    else if constexpr (std::is_floating_point_v<D>)
        return Value(static_cast<float>(m));
    else if constexpr (IsRef<D>::value)
        return Value(static_cast<const Object*>(m.get()));
    else if constexpr (std::is_pointer_v<D>)
        return Value(static_cast<const Object*>(m));
    else if constexpr (IsVector<D>::value) {
        ValueList l;
        l.reserve(m.size());
        for (const auto& e : m) l.push_back(ToValue(e));
        return Value(std::move(l));
    } else
        return Value(m);
}

// Returns an empty string or what was wrong.
template <class M>
std::string FromValue(const Value& v, M& out) {
    using D = std::remove_cvref_t<M>;
    // bool is strict in both directions: an int 1 is refused here, and ToInt does not accept a
    // bool.
    if constexpr (std::is_same_v<D, bool>) {
        if (!v.Is<bool>()) return std::string("expected a bool, found ") + v.KindName();
        out = v.As<bool>();
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        int i;
        if (!v.ToInt(i)) return std::string("expected an int, found ") + v.KindName();
        out = static_cast<D>(i);
    } else if constexpr (std::is_floating_point_v<D>) {
        float f;
        if (!v.ToFloat(f)) return std::string("expected a number, found ") + v.KindName();
        out = static_cast<D>(f);
    } else if constexpr (IsRef<D>::value || std::is_pointer_v<D>) {
        using T = typename RefTargetOf<D>::type;
        if (v.IsNone()) {
            out = nullptr;
            return {};
        }
        if (!v.Is<ObjectValue>()) return std::string("expected a reference, found ") + v.KindName();
        // An empty id means null and clears the reference. A non-empty id whose object is gone is
        // an error instead, and out keeps its old value.
        if (!v.As<ObjectValue>().id) {
            out = nullptr;
            return {};
        }
        Object* o = v.ToObject();
        if (!o) return "the referenced object no longer exists";
        T* t = ResolveAs<std::remove_cv_t<T>>(o);
        if (!t)
            return "expected a reference to " + ClassNameOf(typeid(T)) + ", found " + v.ToString() +
                   " which has none";
        out = t;
    } else if constexpr (IsVector<D>::value) {
        if (!v.Is<ValueList>()) return std::string("expected an array, found ") + v.KindName();
        const ValueList& l = v.As<ValueList>();
        // Elements are converted into a separate vector, so one bad element leaves out untouched.
        // Converting [1, 2.5] to std::vector<int> returns "element 1: expected an int, found
        // float"; nested arrays prefix one index per level.
        D result;
        result.resize(l.size());
        for (size_t i = 0; i < l.size(); ++i) {
            std::string err = FromValue(l[i], result[i]);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        out = std::move(result);
    } else {
        // Strings, vectors and quaternions need the exact alternative; a vec3 does not convert to
        // a vec4.
        if (!v.Is<D>())
            return std::string("expected a ") + FieldKindName(KindOf<D>()) + ", found " +
                   v.KindName();
        out = v.As<D>();
    }
    return {};
}

template <class M>
void VisitRefs(M& m, const std::function<void(ObjectId&)>& fn) {
    using D = std::remove_cvref_t<M>;
    if constexpr (IsRef<D>::value) {
        // The visitor gets a copy of the id and may replace it; the reference is then set again
        // from whatever the id finds. The downcast is unchecked, so a replacement id must belong
        // to an object of the Ref's target type.
        ObjectId id = m.id();
        fn(id);
        m = static_cast<typename IsRef<D>::Target*>(ObjectRegistry::Find(id));
    } else if constexpr (IsVector<D>::value) {
        for (auto& e : m) VisitRefs(e, fn);
    }
}

// Decides whether AddField installs visitRefs. Raw pointers count as FieldKind::Ref in KindOf but
// not here, and VisitRefs passes over them as well.
template <class M>
constexpr bool HasRefs() {
    using D = std::remove_cvref_t<M>;
    if constexpr (IsRef<D>::value)
        return true;
    else if constexpr (IsVector<D>::value)
        return HasRefs<typename IsVector<D>::Element>();
    else
        return false;
}

// Strips const and reference, so that an argument for a parameter such as const std::string& can
// be held by value while the call is made.
template <class A>
using Arg = std::remove_cvref_t<A>;

}  // namespace reflect

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field content may set.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        AddField(std::move(name), member, true);
        return *this;
    }
    // Marks the field added last as one the content must set (a reference
    // that must lead somewhere): `.Field("Levels", &T::Levels).Required()`.
    TypeBuilder& Required() {
        if (!info_.fields.empty() && info_.fields.back().contentSettable)
            info_.fields.back().required = true;
        return *this;
    }
    // Bounds every number content gives the field added last must keep
    // (sizes and counts: a font 2e9 pixels tall is a broken file, not a
    // choice): `.Field("fontSize", &Text::fontSize).Within(1, 512)`.
    TypeBuilder& Within(double least, double most) {
        if (!info_.fields.empty()) info_.fields.back().within = FieldInfo::Bounds{least, most};
        return *this;
    }
    // A load-time rule over the whole component (see TypeInfo::contentCheck).
    TypeBuilder& ContentCheck(std::string (*check)(const T&)) {
        info_.contentCheck = [check](const Object& o) { return check(static_cast<const T&>(o)); };
        return *this;
    }
    // State the game computes: readable by name, not settable from content.
    template <class M>
    TypeBuilder& State(std::string name, M T::*member) {
        AddField(std::move(name), member, false);
        return *this;
    }
    // A class-wide reference such as `instance`: read-only.
    template <class M>
    TypeBuilder& Static(std::string name, M* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = reflect::TypeOf<M>();
        f.contentSettable = false;
        f.isStatic = true;
        f.get = [variable](const Object&) { return reflect::ToValue(*variable); };
        f.set = [](Object&, const Value&) { return std::string("is class-wide and read-only"); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Read-only value computed by a const member function.
    template <class R>
    TypeBuilder& Property(std::string name, R (T::*getter)() const) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = reflect::TypeOf<std::remove_cvref_t<R>>();
        f.contentSettable = false;
        f.get = [getter](const Object& o) {
            return reflect::ToValue((static_cast<const T&>(o).*getter)());
        };
        f.set = [](Object&, const Value&) { return std::string("is read-only"); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Read/write value through accessors.
    template <class R, class A>
    TypeBuilder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(A)) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = reflect::TypeOf<std::remove_cvref_t<R>>();
        f.get = [getter](const Object& o) {
            return reflect::ToValue((static_cast<const T&>(o).*getter)());
        };
        f.set = [setter](Object& o, const Value& v) {
            reflect::Arg<A> a{};
            std::string err = reflect::FromValue(v, a);
            if (err.empty()) (static_cast<T&>(o).*setter)(a);
            return err;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*fn)(A...)) {
        return AddOperation<R, decltype(fn), A...>(std::move(name), fn);
    }
    // A const member function has a different pointer type and needs its own overload; both end in
    // AddOperation.
    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*fn)(A...) const) {
        return AddOperation<R, decltype(fn), A...>(std::move(name), fn);
    }

  private:
    template <class M>
    void AddField(std::string name, M T::*member, bool settable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = reflect::TypeOf<M>();
        // State members get a working set function too; this flag is what tells them apart, so
        // code acting for content has to look at it before calling set.
        f.contentSettable = settable;
        f.get = [member](const Object& o) {
            return reflect::ToValue(static_cast<const T&>(o).*member);
        };
        f.set = [member](Object& o, const Value& v) {
            return reflect::FromValue(v, static_cast<T&>(o).*member);
        };
        if constexpr (reflect::HasRefs<M>())
            f.visitRefs = [member](Object& o, const std::function<void(ObjectId&)>& fn) {
                reflect::VisitRefs(static_cast<T&>(o).*member, fn);
            };
        info_.fields.push_back(std::move(f));
    }

    template <class R, class Fn, class... A>
    TypeBuilder& AddOperation(std::string name, Fn fn) {
        static_assert(sizeof...(A) <= 3, "operations take at most three arguments");
        // The reference points into the vector, so nothing may be added to operations while op is
        // still being filled in.
        OperationInfo& op = info_.operations.emplace_back();
        op.name = std::move(name);
        op.className = info_.name;
        op.params = {reflect::KindOf<reflect::Arg<A>>()...};
        op.invoke = [fn](Object& o, std::span<const Value> args) -> Value {
            return Invoke<R, Fn, A...>(static_cast<T&>(o), fn, args,
                                       std::index_sequence_for<A...>{});
        };
        // Operations without arguments get a second entry point that needs no Value list. The
        // member function pointer is copied bytewise into fnStorage, which works because such
        // pointers are trivially copyable, and invoke0 copies it back into the same type Fn. The
        // lambda captures nothing, so it must be passed the storage of this very operation.
        if constexpr (sizeof...(A) == 0) {
            static_assert(sizeof(Fn) <= sizeof(op.fnStorage));
            std::memcpy(op.fnStorage, &fn, sizeof(Fn));
            op.invoke0 = [](Object& o, const void* storage) {
                Fn f;
                std::memcpy(&f, storage, sizeof(Fn));
                auto& self = static_cast<T&>(o);
                // A Routine is passed to StartCoroutine on the component; another result is
                // discarded here, whereas Invoke returns it.
                if constexpr (std::is_same_v<R, Routine>) {
                    self.StartCoroutine((self.*f)());
                } else {
                    (void)(self.*f)();
                }
            };
        }
        return *this;
    }

    template <class R, class Fn, class... A, size_t... I>
    static Value Invoke(T& self, Fn fn, std::span<const Value> args, std::index_sequence<I...>) {
        std::tuple<reflect::Arg<A>...> converted;
        (void)args;
        // Arguments were converted to the parameter kinds by the caller.
        ((void)reflect::FromValue(args[I], std::get<I>(converted)), ...);
        if constexpr (std::is_same_v<R, void>) {
            (self.*fn)(std::get<I>(converted)...);
            return {};
        } else if constexpr (std::is_same_v<R, Routine>) {
            // The converted arguments die when this function returns, while the routine may go on,
            // so a Routine operation has to take its parameters by value. The caller gets none,
            // not the routine's outcome.
            self.StartCoroutine((self.*fn)(std::get<I>(converted)...));
            return {};
        } else {
            return reflect::ToValue((self.*fn)(std::get<I>(converted)...));
        }
    }

    TypeInfo& info_;
};

// Registers T (with its base's fields and operations reachable) once.
template <class T, class Base = void>
TypeInfo& RegisterType(std::string name) {
    TypeRegistry& reg = TypeRegistry::Get();
    // A repeated registration returns the first entry, and the new name is ignored.
    if (const TypeInfo* existing = reg.Of(typeid(T))) return const_cast<TypeInfo&>(*existing);
    TypeInfo& info = reg.Add(std::move(name), typeid(T));
    // The base is looked up at this moment, so it must be registered before T for the link to be
    // made.
    if constexpr (!std::is_void_v<Base>) info.base = reg.Of(typeid(Base));
    // Abstract classes and those without a default constructor get no create, and no clone either,
    // since clone sits inside the same condition. clone runs T's copy constructor, which decides
    // what a copy keeps.
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>)
            info.clone = [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            };
    }
    TypeBuilder<T> builder(info);
    // A class may leave out Reflect. An inherited one does not match, because it takes the base's
    // TypeBuilder, so the base's fields are not added to T a second time.
    if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
    return info;
}

}  // namespace ss
