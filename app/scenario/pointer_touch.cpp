#include "app/scenario/pointer_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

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

}  // namespace ss::app
