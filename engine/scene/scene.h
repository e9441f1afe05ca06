#pragma once
// A scene owns its game objects and templates, and the services (physics,
// navigation) that belong to it. Objects are created dormant; they wake when
// the scene goes live.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene_service.h"

namespace ss {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    bool live() const { return live_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template: content copied by Instantiate, never awake itself.
    GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);

    const std::vector<Transform*>& roots() const { return roots_; }
    const std::vector<Transform*>& templates() const { return templateRoots_; }
    // "/A/B" or "A/B" from the roots; null if there is no such object.
    GameObject* Find(std::string_view path) const;
    GameObject* FindTemplate(std::string_view name) const;
    size_t objectCount() const { return objects_.size(); }

    // Depth first in hierarchy order: the order "first object that carries"
    // queries see. Templates are not visited.
    template <class F>
    void ForEachObject(F&& f) const {
        for (Transform* r : roots_) Visit(*r, f);
    }

    // What an engine area compiled from a section of this scene's content
    // files ("animations", "Robot"); null when there is no such entry.
    void SetContentData(std::string key, std::string name, std::shared_ptr<const void> data);
    std::shared_ptr<const void> ContentData(std::string_view key, std::string_view name) const;

    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.emplace_back(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (const auto& [type, s] : services_)
            if (type == typeid(T)) return static_cast<T*>(s.get());
        return nullptr;
    }
    const std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>>& services() const {
        return services_;
    }

  private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;
    template <class F>
    static void Visit(Transform& t, F&& f) {
        f(t.gameObject());
        for (size_t i = 0; i < t.children().size(); ++i) Visit(*t.children()[i], f);
    }
    GameObject& Create(std::string name, Transform* parent, bool asTemplate);
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    // Ownership moves for objects kept alive across loads and for destruction.
    std::unique_ptr<GameObject> Release(GameObject& g);
    void Adopt(std::unique_ptr<GameObject> g);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Transform*> templateRoots_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>> services_;
    struct ContentEntry {
        std::string key, name;
        std::shared_ptr<const void> data;
    };
    std::vector<ContentEntry> contentData_;
};

}  // namespace ss
