#include "kits/minimap/mini_map_marker.h"

#include <algorithm>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_service.h"

namespace ss {

namespace {
// One list per engine, held by the kept scene like the interface's canvases.
class EnabledMarkers final : public SceneService {
  public:
    explicit EnabledMarkers(Scene&) { list.reserve(64); }
    std::vector<Ref<MiniMapMarker>> list;
};

std::vector<Ref<MiniMapMarker>>& ListOf(Engine& engine) {
    return engine.persistentScene().Service<EnabledMarkers>().list;
}
}  // namespace

const std::vector<Ref<MiniMapMarker>>& MiniMapMarker::Enabled(Engine& engine) {
    auto& list = ListOf(engine);
    // Entries of destroyed markers read empty; they go on the next look.
    std::erase_if(list, [](const Ref<MiniMapMarker>& m) { return !m; });
    return list;
}

void MiniMapMarker::OnEnable() {
    ListOf(engine()).push_back(this);
}

void MiniMapMarker::OnDisable() {
    auto& list = ListOf(engine());
    std::erase_if(list, [this](const Ref<MiniMapMarker>& m) { return !m || m.get() == this; });
}

void MiniMapMarker::Reflect(TypeBuilder<MiniMapMarker>& t) {
    t.Field("fadeTime", &MiniMapMarker::fadeTime)
        .Field("color", &MiniMapMarker::color)
        .Field("sprite", &MiniMapMarker::sprite)
        .Field("hidden", &MiniMapMarker::hidden)
        .State("removed", &MiniMapMarker::removed)
        .Property("visible", &MiniMapMarker::visible)
        .Op("Remove", &MiniMapMarker::Remove)
        .Op("FinishRemove", &MiniMapMarker::FinishRemove)
        .Op("Hide", &MiniMapMarker::Hide)
        .Op("Show", &MiniMapMarker::Show);
}

void MiniMapMarker::Remove(bool immediately) {
    if (removed) return;
    if (immediately || fadeTime <= 0.0f || !isActiveAndEnabled()) {
        removed = true;
        return;
    }
    // removed stays false until the delayed call, so the mark remains visible meanwhile and
    // Remove(true) can still take it off at once.
    Invoke("FinishRemove", fadeTime);
}

void MiniMapMarker::FinishRemove() {
    removed = true;
}

bool MiniMapMarker::visible() const {
    // attached() is tested first, so gameObject() is not reached on a detached marker.
    return !removed && !hidden && attached() && gameObject().activeInHierarchy();
}

}  // namespace ss
