#include "game/combat/hit_flash.h"

#include <string>

#include "engine/core/type_builder.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/time/time.h"

namespace ss::game {

namespace {
std::string CheckContent(const HitFlash& h) {
    if (!(h.duration > 0.0f)) return "duration must be above 0";
    return "";
}

void Collect(ss::Transform& t, std::vector<ss::Ref<ss::MeshRenderer>>& out) {
    if (ss::MeshRenderer* r = t.gameObject().GetComponent<ss::MeshRenderer>()) out.emplace_back(r);
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
}
}  // namespace

void HitFlash::Reflect(ss::TypeBuilder<HitFlash>& t) {
    t.Field("flashColor", &HitFlash::flashColor)
        .Field("duration", &HitFlash::duration)
        .State("flashLeft", &HitFlash::flashLeft)
        .Op("Flash", &HitFlash::Flash)
        .ContentCheck(&CheckContent);
}

void HitFlash::Start() {
    Gather();
}

void HitFlash::Gather() {
    if (gathered_) return;
    gathered_ = true;
    Collect(transform(), renderers_);
    glow_.reserve(renderers_.size());
    for (const ss::Ref<ss::MeshRenderer>& r : renderers_) glow_.push_back(r->emissive);
}

void HitFlash::Flash() {
    Gather();
    // A flash over a flash keeps the glow saved before the first one.
    for (const ss::Ref<ss::MeshRenderer>& r : renderers_)
        if (ss::MeshRenderer* m = r.get()) m->emissive = flashColor;
    flashLeft = duration;
}

void HitFlash::Update() {
    if (flashLeft <= 0.0f) return;
    flashLeft -= time().deltaTime;
    if (flashLeft <= 0.0f) Restore();
}

void HitFlash::OnDisable() {
    if (flashLeft > 0.0f) Restore();
}

void HitFlash::Restore() {
    flashLeft = 0.0f;
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (ss::MeshRenderer* m = renderers_[i].get()) m->emissive = glow_[i];
}

}  // namespace ss::game
