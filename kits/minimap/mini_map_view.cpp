#include "kits/minimap/mini_map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss {

void MiniMapView::Reflect(TypeBuilder<MiniMapView>& t) {
    t.Field("map", &MiniMapView::map)
        .Required()
        .Field("maxDots", &MiniMapView::maxDots)
        .Within(0, 4096)
        .Field("dotSize", &MiniMapView::dotSize)
        .Within(0, 256)
        .Field("dotSprite", &MiniMapView::dotSprite)
        .Property("shownDots", &MiniMapView::shownDots);
}

void MiniMapView::Start() {
    const int n = std::max(0, maxDots);
    dots_.reserve(static_cast<size_t>(n));
    images_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject& dot = gameObject().scene()->CreateObject("Dot", &transform());
        auto& box = dot.AddComponent<RectTransform>();
        box.sizeDelta = glm::vec2(dotSize);
        auto& image = dot.AddComponent<Image>();
        image.sprite = dotSprite;
        image.raycastTarget = false;
        dot.SetActive(false);
        dots_.push_back(&box);
        images_.push_back(&image);
    }
}

glm::vec2 MiniMapView::DotPosition(int i) const {
    if (i < 0 || i >= static_cast<int>(dots_.size()) || !dots_[i]) return glm::vec2(0.0f);
    return dots_[i]->anchoredPosition;
}

void MiniMapView::LateUpdate() {
    const MiniMap* m = map.get();
    GameObject* target = m ? m->target() : nullptr;
    const RectTransform* self = gameObject().GetComponent<RectTransform>();
    int used = 0;
    if (target && self && m->range > 0.0f) {
        const Transform& t = target->transform();
        const glm::vec3 at = t.position();
        // The target's heading on the ground; straight up or down keeps north.
        glm::vec2 ahead(t.forward().x, t.forward().z);
        ahead = glm::dot(ahead, ahead) > 1e-6f ? glm::normalize(ahead) : glm::vec2(0.0f, 1.0f);
        const glm::vec2 right(ahead.y, -ahead.x);
        const glm::vec2 half = self->size() * 0.5f - glm::vec2(dotSize * 0.5f);
        for (const Ref<MiniMapMarker>& ref : MiniMapMarker::Enabled(engine())) {
            if (used >= static_cast<int>(dots_.size())) break;
            MiniMapMarker* marker = ref.get();
            if (!marker || !marker->visible() || &marker->gameObject() == target) continue;
            const glm::vec3 p = marker->transform().position();
            const glm::vec2 d(p.x - at.x, p.z - at.z);
            glm::vec2 onMap(glm::dot(d, right), glm::dot(d, ahead));
            onMap /= m->range;
            // Beyond the range: on the edge, in the marker's direction.
            const float far = std::max(std::abs(onMap.x), std::abs(onMap.y));
            if (far > 1.0f) onMap /= far;
            RectTransform* box = dots_[used].get();
            Image* image = images_[used].get();
            if (!box || !image) continue;
            box->anchoredPosition = onMap * half;
            image->color = marker->color;
            // Assigned only on a change: a frame copies no text.
            const std::string& shape = marker->sprite.empty() ? dotSprite : marker->sprite;
            if (image->sprite != shape) image->sprite = shape;
            if (!box->gameObject().activeSelf()) box->gameObject().SetActive(true);
            ++used;
        }
    }
    for (int i = used; i < shown_; ++i)
        if (RectTransform* box = dots_[i].get()) box->gameObject().SetActive(false);
    shown_ = used;
}

}  // namespace ss
