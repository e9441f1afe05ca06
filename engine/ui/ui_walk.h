#pragma once
// Visits a canvas's tree in draw order (depth first, parents before their
// children, children in order), computing each object's layout once from its
// parent's. Inactive objects and the trees of switched-off inner canvases are
// skipped. `visit(GameObject&, const UiLayout&)` may not change the tree.
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_opacity.h"

namespace ss {

namespace detail {
template <class F>
void WalkUi(GameObject& g, const UiLayout& parent, F& visit) {
    if (!g.activeInHierarchy()) return;
    if (const Canvas* inner = g.GetComponent<Canvas>(); inner && !inner->enabled()) return;
    UiLayout layout = parent;
    if (const RectTransform* box = g.GetComponent<RectTransform>()) {
        const glm::vec3 s = g.transform().localScale();
        layout = ChildLayout(parent, *box, {s.x, s.y});
    }
    if (const UiOpacity* fade = g.GetComponent<UiOpacity>(); fade && fade->enabled())
        layout.opacity *= glm::clamp(fade->alpha, 0.0f, 1.0f);
    visit(g, static_cast<const UiLayout&>(layout));
    const auto& children = g.transform().children();
    for (size_t i = 0; i < children.size(); ++i) WalkUi(children[i]->gameObject(), layout, visit);
}
}  // namespace detail

template <class F>
void WalkCanvas(const Canvas& canvas, F&& visit) {
    if (!canvas.isActiveAndEnabled()) return;
    GameObject& root = canvas.gameObject();
    const UiLayout layout = CanvasRootLayout(canvas);
    visit(root, layout);
    const auto& children = root.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        detail::WalkUi(children[i]->gameObject(), layout, visit);
}

}  // namespace ss
