/*
 * Keeps hiding and removal as separate flags, both of which visible() checks: Show undoes a Hide
 * but does not bring back a removed mark.
 */
#include "kits/minimap/mini_map_marker.h"

#include "engine/core/type_builder.h"

namespace ss {

void MiniMapMarker::Reflect(TypeBuilder<MiniMapMarker>& t) {
    t.Field("fadeTime", &MiniMapMarker::fadeTime)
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
