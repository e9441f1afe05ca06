#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace ss {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (components_.size() > 1) components_.pop_back();
}

std::string GameObject::Path() const {
    std::string path;
    for (const Transform* t = transform_; t; t = t->parent())
        path = "/" + t->gameObject().name_ + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveFromParent();
}

void GameObject::RefreshActiveFromParent() {
    const Transform* p = transform_->parent();
    const bool parentActive = p ? p->gameObject().activeInHierarchy_ : (scene_ && scene_->live());
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !template_ && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components, re-parent or switch things off: index loops,
    // and stop as soon as the state under us has moved on.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i)
        components_[i]->OnHierarchyActiveChanged(now);
    for (size_t i = 0; i < transform_->children_.size() && activeInHierarchy_ == now; ++i)
        transform_->children_[i]->gameObject().RefreshActive(activeInHierarchy_);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->gameObject_ = this;
    components_.push_back(std::move(c));
    // Added to a live object: it wakes at once.
    if (activeInHierarchy_) ref.OnHierarchyActiveChanged(true);
    return ref;
}

std::unique_ptr<Component> GameObject::RemoveComponent(Component& c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it == components_.end() || it == components_.begin()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

}  // namespace ss
