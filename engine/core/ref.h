#pragma once
// Non-owning handle to an object or component. It reads empty once the target
// is destroyed, so a script can never follow a dangling pointer.
#include "engine/core/object.h"

namespace ss {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // Only ever stored from a T*, so the cast back is exact.
    T* get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void Reset() { id_ = {}; }

  private:
    ObjectId id_;
};

}  // namespace ss
