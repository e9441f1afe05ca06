#pragma once
// A named, tagged node of a scene carrying a transform and components. The
// scene owns it; it owns its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ss {

class Scene;

class GameObject final : public Object {
  public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    // Itself and every ancestor active, in a live scene, and not a template.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return template_; }
    bool destroying() const { return destroying_; }
    // "/Root/Child/Leaf"; templates start with their template name.
    std::string Path() const;

    Component& AddComponent(std::unique_ptr<Component> c);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* c = GetComponent<T>()) return c;
        for (Transform* t : transform_->children())
            if (includeInactive || t->gameObject().activeSelf())
                if (T* c = t->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine side: activation bookkeeping.
    void RefreshActiveFromParent();

  private:
    friend class Scene;
    friend class Engine;
    void RefreshActive(bool parentActive);
    std::unique_ptr<Component> RemoveComponent(Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    size_t sceneSlot_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroying_ = false;
};

}  // namespace ss
