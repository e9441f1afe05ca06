#include "app/scenario/pointer_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace ss::app {

bool TouchObject(GameObject& g, Touch touch, std::string& problem) {
    if (!g.activeInHierarchy()) {
        problem = g.Path() + " is not active: nothing there can be touched";
        return false;
    }
    const ObjectId id = g.id();
    const std::string path = g.Path();
    auto send = [&](const char* op) {
        bool sent = false;
        if (!ObjectRegistry::Find(id)) return sent;
        // A handler may add or remove components, or end the object.
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component& comp = *g.components()[i];
            const TypeInfo* t = TypeRegistry::Get().Of(comp);
            if (!t || !t->FindOperation(op, 0)) continue;
            CallOperation(comp, op, {});
            sent = true;
            if (!ObjectRegistry::Find(id)) break;
        }
        return sent;
    };
    bool any = false;
    if (touch == Touch::Press) {
        any = send("OnPointerDown");
        any = send("OnPointerUp") || any;
        any = send("OnPointerClick") || any;
    } else {
        any = send(touch == Touch::Hold ? "OnPointerDown" : "OnPointerUp");
    }
    if (!any)
        problem = path +
                  " has nothing that takes a pointer (OnPointerDown, OnPointerUp, "
                  "OnPointerClick)";
    return any;
}

bool TapOnScreen(GameObject& g, Engine& engine, std::string& problem) {
    if (!g.activeInHierarchy()) {
        problem = g.Path() + " is not active: nothing there can be touched";
        return false;
    }
    const RectTransform* box = g.GetComponent<RectTransform>();
    const Canvas* canvas = RootCanvasOf(g);
    if (!box || !canvas || !canvas->overlay()) {
        problem = g.Path() + " has no box on the screen to tap";
        return false;
    }
    const Rect r = box->PixelRect();
    const glm::vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // A pointer id of its own: the window's mouse and fingers use small ones.
    constexpr int kTapFinger = 7400;
    PointerInput& pointer = UiSystem::Of(engine).pointer();
    pointer.Down(kTapFinger, at);
    pointer.Up(kTapFinger, at);
    return true;
}

}  // namespace ss::app
