#include "kits/minimap/mini_map.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss {

void MiniMap::Reflect(TypeBuilder<MiniMap>& t) {
    t.Field("range", &MiniMap::range)
        .Field("target", &MiniMap::target_)
        .Property("centre", &MiniMap::centre)
        .Property("visibleMarkers", &MiniMap::CountVisibleMarkers)
        .Op("SetTarget", &MiniMap::SetTarget);
}

void MiniMap::SetTarget(GameObject* target) {
    target_ = target;
}

void MiniMap::LateUpdate() {
    // With no target the last centre is kept, so the view stays where it was.
    if (GameObject* t = target_.get()) {
        const glm::vec3 p = t->transform().position();
        centre_ = {p.x, p.z};
    }
}

void MiniMap::VisibleMarkers(std::vector<MiniMapMarker*>& out) const {
    out.clear();
    for (const Ref<MiniMapMarker>& ref : MiniMapMarker::Enabled(engine())) {
        MiniMapMarker* m = ref.get();
        if (!m || !m->visible()) continue;
        const glm::vec3 p = m->transform().position();
        if (std::abs(p.x - centre_.x) <= range && std::abs(p.z - centre_.y) <= range)
            out.push_back(m);
    }
}

int MiniMap::CountVisibleMarkers() const {
    std::vector<MiniMapMarker*> v;
    VisibleMarkers(v);
    return static_cast<int>(v.size());
}

}  // namespace ss
