#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"

namespace ss {

UiSystem::UiSystem(Scene& scene) : engine_(&scene.engine()), pointer_(*this) {}

UiSystem& UiSystem::Of(Engine& engine) {
    return engine.persistentScene().Service<UiSystem>();
}

void UiSystem::SetScreenPixels(glm::vec2 pixels) {
    screenPixels_ = glm::max(pixels, glm::vec2(1.0f));
}

void UiSystem::SetSafeAreaInsets(glm::vec4 insets) {
    safeAreaInsets_ = glm::max(insets, glm::vec4(0.0f));
}

Rect UiSystem::safeAreaPixels() const {
    const glm::vec2 lo =
        glm::min(glm::vec2(safeAreaInsets_.x, safeAreaInsets_.y), screenPixels_ - glm::vec2(1.0f));
    const glm::vec2 hi =
        glm::max(screenPixels_ - glm::vec2(safeAreaInsets_.z, safeAreaInsets_.w), lo + 1.0f);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiSystem::Add(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas; });
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() {
    // Canvases of a scene torn down without its disable hooks read empty.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    ordered_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c->isRootCanvas()) continue;
        // Insertion keeps equal orders in enabling order and allocates
        // nothing once the list has grown.
        auto at = std::upper_bound(
            ordered_.begin(), ordered_.end(), c,
            [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        ordered_.insert(at, c);
    }
    return ordered_;
}

}  // namespace ss
