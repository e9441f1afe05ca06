#pragma once
// Interface scenes for tests: a dormant scene filled by the test, then made
// live; boxes placed by their rectangle in canvas units (top-left, y down);
// a probe behaviour whose operations record their calls.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/render/rect.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ss::test {

class UiProbe : public Behaviour {
  public:
    static void Reflect(TypeBuilder<UiProbe>& t) {
        t.Field("victim", &UiProbe::victim)
            .Op("Ping", &UiProbe::Ping)
            .Op("Level", &UiProbe::Level)
            .Op("Scale", &UiProbe::Scale)
            .Op("Flag", &UiProbe::Flag)
            .Op("Say", &UiProbe::Say)
            .Op("Point", &UiProbe::Point)
            .Op("Vanish", &UiProbe::Vanish);
    }
    static void Register() { RegisterType<UiProbe, Behaviour>("UiProbe"); }

    void Ping() { calls.push_back("Ping"); }
    void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Point(GameObject* g) { calls.push_back("Point " + (g ? g->Path() : std::string("null"))); }
    // Ends `victim` at once, as a scene load from a button would.
    void Vanish() {
        calls.push_back("Vanish");
        if (GameObject* g = victim.get()) engine().DestroyImmediate(*g);
    }

    Ref<GameObject> victim;
    std::vector<std::string> calls;
};

inline bool Near(const Rect& a, const Rect& b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps &&
           std::abs(a.width - b.width) < eps && std::abs(a.height - b.height) < eps;
}

inline std::string Show(const Rect& r) {
    std::string s = "(";
    return s + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

class UiScene {
  public:
    UiScene() : pending_(engine.NewScene("UI")) { UiProbe::Register(); }

    // The scene being filled, or the live one after Go().
    Scene& scene() { return pending_ ? *pending_ : engine.activeScene(); }
    void Go() { engine.ActivateScene(std::move(pending_)); }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& g = scene().CreateObject(name);
        g.AddComponent<RectTransform>();
        Canvas& c = g.AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return g;
    }
    // A box at `r` (canvas units, top-left origin, y down) inside a parent
    // that fills the canvas or is itself placed this way.
    GameObject& Box(const std::string& name, GameObject& parent, Rect r) {
        GameObject& g = scene().CreateObject(name, &parent.transform());
        RectTransform& box = g.AddComponent<RectTransform>();
        box.anchorMin = box.anchorMax = {0.0f, 1.0f};
        box.pivot = {0.0f, 1.0f};
        box.anchoredPosition = {r.x, -r.y};
        box.sizeDelta = {r.width, r.height};
        return g;
    }
    // A box with a touchable image.
    GameObject& Touchable(const std::string& name, GameObject& parent, Rect r) {
        GameObject& g = Box(name, parent, r);
        g.AddComponent<Image>();
        return g;
    }
    // A probe on an object of its own.
    UiProbe& Probe(const std::string& name = "Probe") {
        return scene().CreateObject(name).AddComponent<UiProbe>();
    }

    PointerInput& pointer() { return UiSystem::Of(engine).pointer(); }
    void Tap(int id, glm::vec2 pixel) {
        pointer().Down(id, pixel);
        pointer().Up(id, pixel);
    }

    Engine engine;

  private:
    std::unique_ptr<Scene> pending_;
};

}  // namespace ss::test
