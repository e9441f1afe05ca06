#include "engine/scene/scene.h"

#include <algorithm>

namespace ss {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Components may still talk to services (a collider leaving the physics
    // world), so objects go first. Children before parents keeps every
    // parent pointer valid while a child is torn down.
    roots_.clear();
    templateRoots_.clear();
    // Cuts the links in both directions before the first object is destroyed, so no transform is
    // left pointing at a freed one.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        Transform& t = (*it)->transform();
        t.children_.clear();
        t.parent_ = nullptr;
    }
    objects_.clear();
    services_.clear();
}

void Scene::SetContentData(std::string key, std::string name, std::shared_ptr<const void> data) {
    for (ContentEntry& e : contentData_)
        if (e.key == key && e.name == name) {
            e.data = std::move(data);
            return;
        }
    contentData_.push_back({std::move(key), std::move(name), std::move(data)});
}

std::shared_ptr<const void> Scene::ContentData(std::string_view key, std::string_view name) const {
    for (const ContentEntry& e : contentData_)
        if (e.key == key && e.name == name) return e.data;
    return nullptr;
}

GameObject& Scene::Create(std::string name, Transform* parent, bool asTemplate) {
    auto owned = std::make_unique<GameObject>(std::move(name), this);
    GameObject& g = *owned;
    // Anything created under a template is a template too, even through CreateObject. The flag is
    // set before AddRoot, which picks the list by it.
    g.template_ = asTemplate || (parent && parent->gameObject().isTemplate());
    g.sceneSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        g.transform_->parent_ = parent;
        parent->children_.push_back(g.transform_);
    } else {
        AddRoot(g.transform_);
    }
    g.RefreshActiveFromParent();
    return g;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    return Create(std::move(name), parent, false);
}

GameObject& Scene::CreateTemplate(std::string name, Transform* parent) {
    return Create(std::move(name), parent, true);
}

void Scene::AddRoot(Transform* t) {
    auto& list = t->gameObject().isTemplate() ? templateRoots_ : roots_;
    list.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
    auto& list = t->gameObject().isTemplate() ? templateRoots_ : roots_;
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}

// Roots may share a name: if the rest of the path fails under one, the next match is tried.
// "/A/B/C" looks for a root "A" and hands "B/C" to its transform.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return &r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
    for (Transform* r : templateRoots_)
        if (r->gameObject().name() == name) return &r->gameObject();
    return nullptr;
}

// Fills the gap with the last object instead of shifting the rest: releasing slot 1 of 4 moves the
// object in slot 3 to slot 1 and updates its sceneSlot_. Root lists and parent links are not
// touched here, nor in Adopt.
std::unique_ptr<GameObject> Scene::Release(GameObject& g) {
    const size_t slot = g.sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> g) {
    g->scene_ = this;
    g->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(g));
}

}  // namespace ss
