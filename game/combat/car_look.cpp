#include "game/combat/car_look.h"

#include "engine/core/game_object.h"
#include "engine/render/components/mesh_renderer.h"

namespace ss::game {

namespace {

template <class F>
void EachRenderer(const ss::GameObject& g, F&& f) {
    if (ss::MeshRenderer* r = g.GetComponent<ss::MeshRenderer>()) f(*r);
    for (ss::Transform* c : g.transform().children()) EachRenderer(c->gameObject(), f);
}

}  // namespace

CarPaint PaintOf(const ss::MeshRenderer& r) {
    return {r.color, r.texture, r.uvScale, r.emissive};
}

CarLook ReadLook(const ss::GameObject& part) {
    CarLook look;
    EachRenderer(part, [&](ss::MeshRenderer& r) { look.push_back(PaintOf(r)); });
    return look;
}

void ApplyLook(ss::GameObject& part, const CarLook& look) {
    size_t slot = 0;
    EachRenderer(part, [&](ss::MeshRenderer& r) {
        if (slot >= look.size()) return;
        const CarPaint& p = look[slot++];
        r.color = p.color;
        r.texture = p.texture;
        r.uvScale = p.uvScale;
        r.emissive = p.emissive;
    });
}

}  // namespace ss::game
