/*
 * Keeps the lists of enabled renderers, cameras, lights and render settings, held by the engine's
 * persistent scene. Components add and remove themselves, and the registration inside each one
 * records its membership, so repeated calls do nothing. The lists hold plain pointers and own
 * nothing: a component must leave before it dies, and the registry clears the back pointers when
 * it ends first.
 */
#include "engine/render/components/render_registry.h"

#include <algorithm>

#include "engine/render/components/camera_component.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_settings.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
// Order is kept: the first camera or light enabled stays the first.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}
template <class T>
void Detach(const std::vector<T*>& list) {
    // Components that outlive the registry test this pointer before removing themselves, so it
    // must not be left dangling.
    for (T* item : list) item->registration().registry = nullptr;
}
}  // namespace

RenderRegistry::RenderRegistry(Scene&) {}

template <class T>
void RenderRegistry::Enlist(std::vector<T*>& list, T& item) {
    // A second add would put the item in the list twice, and one removal would leave a stale
    // pointer.
    if (item.registration().registry == this) return;
    item.registration().registry = this;
    list.push_back(&item);
}

template <class T>
void RenderRegistry::Delist(std::vector<T*>& list, T& item) {
    // Ignores an item that was never added, has already left or belongs to another registry.
    if (item.registration().registry != this) return;
    item.registration().registry = nullptr;
    RemoveFrom(list, item);
}

RenderRegistry::~RenderRegistry() {
    Detach(dynamic_);
    Detach(static_);
    Detach(cameras_);
    Detach(lights_);
    Detach(settings_);
}

RenderRegistry& RenderRegistry::Of(Engine& engine) {
    return engine.persistentScene().Service<RenderRegistry>();
}

RenderRegistry* RenderRegistry::Find(Engine& engine) {
    return engine.persistentScene().FindService<RenderRegistry>();
}

CameraComponent* RenderRegistry::MainCamera() const {
    // Two passes, so the tag beats the order: a tagged camera enabled second still wins over an
    // untagged one enabled first. With no live camera the result is null.
    for (CameraComponent* c : cameras_)
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    for (CameraComponent* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void RenderRegistry::Add(MeshRenderer& r, bool isStatic) {
    RenderRegistration& reg = r.registration();
    if (reg.registry == this) return;
    reg.registry = this;
    // Remembered for Remove, since the renderer's own isStatic may have changed by then.
    reg.inStaticList = isStatic;
    if (isStatic) {
        static_.push_back(&r);
        // Rises whenever static_ gains or loses a renderer, so a change shows without comparing
        // lists.
        ++staticVersion_;
    } else {
        dynamic_.push_back(&r);
    }
}

void RenderRegistry::Remove(MeshRenderer& r) {
    RenderRegistration& reg = r.registration();
    if (reg.registry != this) return;
    reg.registry = nullptr;
    if (reg.inStaticList) {
        // Batches keep the scene's order, so the list does too.
        RemoveFrom(static_, r);
        ++staticVersion_;
        return;
    }
    // Dynamic renderers are drawn in any order (the renderer sorts).
    auto it = std::find(dynamic_.begin(), dynamic_.end(), &r);
    if (it == dynamic_.end()) return;
    *it = dynamic_.back();
    // The last entry has filled the gap, which avoids shifting the rest: removing B from A, B, C,
    // D leaves A, D, C.
    dynamic_.pop_back();
}

void RenderRegistry::Add(CameraComponent& c) {
    Enlist(cameras_, c);
}
void RenderRegistry::Remove(CameraComponent& c) {
    Delist(cameras_, c);
}
void RenderRegistry::Add(Light& l) {
    Enlist(lights_, l);
}
void RenderRegistry::Remove(Light& l) {
    Delist(lights_, l);
}
void RenderRegistry::Add(RenderSettings& s) {
    Enlist(settings_, s);
}
void RenderRegistry::Remove(RenderSettings& s) {
    Delist(settings_, s);
}

}  // namespace ss
