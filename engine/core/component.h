#pragma once
// A component is a part of one game object. It is owned by that object, which
// is owned by its scene; everything else holds Refs.
#include "engine/core/object.h"

namespace ss {

class GameObject;
class Transform;
class Scene;
class Engine;

class Component : public Object {
  public:
    Component() = default;
    // A copy belongs to no object until it is attached to one.
    Component(const Component& other) : Object(other) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    bool attached() const { return gameObject_ != nullptr; }

    // The owning object's activation in the hierarchy changed (or the scene
    // went live). Behaviours turn this into their engine moments.
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}
    // The object is being destroyed: last chance to run a destroy hook.
    virtual void OnBeforeDestroy() {}

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace ss
