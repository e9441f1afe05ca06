#include "app/web/web_probe.h"

#include <emscripten.h>

#include "app/application.h"
#include "app/web/web_runner.h"
#include "engine/core/game_object.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace {

int NoBox() {
    EM_ASM({ Module['steelstrideBox'] = null; });
    return 0;
}

int NoPosition() {
    EM_ASM({ Module['steelstridePosition'] = null; });
    return 0;
}

ss::GameObject* FindShown(const char* path) {
    ss::app::WebRunner* runner = ss::app::WebRunner::running();
    if (!runner || !path) return nullptr;
    ss::Engine& engine = runner->app().engine();
    ss::GameObject* object = engine.activeScene().Find(path);
    if (!object) object = engine.persistentScene().Find(path);
    return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int steelstride_widget_box(const char* path) {
    using namespace ss;
    GameObject* object = FindShown(path);
    UiLayout layout;
    if (!object || !ResolveLayout(*object, layout) || !layout.canvas || !layout.canvas->overlay())
        return NoBox();
    app::WebRunner* runner = app::WebRunner::running();
    // Canvas units to drawable pixels to page units.
    const Rect box = layout.CanvasRect();
    const float pixels = layout.canvas->scaleFactor();
    const glm::vec2 units = glm::vec2(runner->window().size()) /
                            glm::max(glm::vec2(runner->window().drawableSize()), glm::vec2(1.0f));
    // Field by field: the macro would split an object literal at its commas.
    EM_ASM(
        {
            var box = {};
            box.x = $0;
            box.y = $1;
            box.width = $2;
            box.height = $3;
            Module['steelstrideBox'] = box;
        },
        box.x * pixels * units.x, box.y * pixels * units.y, box.width * pixels * units.x,
        box.height * pixels * units.y);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int steelstride_object_position(const char* path) {
    ss::GameObject* object = FindShown(path);
    if (!object) return NoPosition();
    const glm::vec3 p = object->transform().position();
    // Field by field, as above.
    EM_ASM(
        {
            var position = {};
            position.x = $0;
            position.y = $1;
            position.z = $2;
            Module['steelstridePosition'] = position;
        },
        p.x, p.y, p.z);
    return 1;
}
