#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_option_check.h"
#include "engine/ui/ui_system.h"

namespace ss {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("modal", &Canvas::modal)
        .Property("scaleFactor", &Canvas::scaleFactor)
        .Property("size", &Canvas::size)
        .ContentCheck(&Canvas::Problems);
}

float Canvas::scaleFactor() const {
    if (!overlay() || !attached()) return 1.0f;
    const glm::vec2 pixels = UiSystem::Of(engine()).screenPixels();
    // At least 1 per axis, so a zero reference cannot divide by zero below.
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space treats "twice as wide" and "half as tall" alike.
    const float logWidth = std::log2(pixels.x / ref.x);
    const float logHeight = std::log2(pixels.y / ref.y);
    // A 2560 x 720 window with a 1280 x 720 reference gives logs 1 and 0; match 0.5 yields 2^0.5,
    // about 1.41, while match 0 yields 2.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
    if (!attached()) return referenceResolution;
    if (overlay()) return UiSystem::Of(engine()).screenPixels() / scaleFactor();
    const RectTransform* box = gameObject().GetComponent<RectTransform>();
    return box ? box->sizeDelta : glm::vec2(100.0f);
}

Rect Canvas::SafeArea() const {
    if (!overlay() || !attached()) {
        const glm::vec2 s = size();
        return {0.0f, 0.0f, s.x, s.y};
    }
    const Rect px = UiSystem::Of(engine()).safeAreaPixels();
    const float k = scaleFactor();
    return {px.x / k, px.y / k, px.width / k, px.height / k};
}

bool Canvas::isRootCanvas() const {
    if (!isActiveAndEnabled()) return false;
    // The walk starts at the parent, and a canvas found there counts without a check that it is
    // enabled.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

std::string Canvas::Problems(const Canvas& c) {
    return UiOptionProblem(static_cast<int>(c.renderMode), 2, "renderMode",
                           "0 (overlay), 1 (world space)");
}

void Canvas::Awake() {
    if (ReportUiProblems(*this, "Canvas", Problems(*this), "drawn as an overlay"))
        renderMode = RenderMode::ScreenSpaceOverlay;
}

void Canvas::OnEnable() {
    UiSystem::Of(engine()).Add(*this);
}

void Canvas::OnDisable() {
    UiSystem::Of(engine()).Remove(*this);
}

}  // namespace ss
