// Interface costs on a HUD-sized tree: the renderer's walk over every widget
// with its layout, a pointer hit test, and a full tap or drag through
// dispatch; each with heap allocations per call.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace ss {
namespace {

// 3 canvases x 8 panels x 10 buttons (image, button, caption): about 500
// objects, more than any screen of the game.
struct Hud {
    Engine engine;
    // Counts buttons and captions only: 3 x 8 x 10 x 2 = 480. The 3 canvases and 24 panels are not
    // in it, so the tree holds 507 objects.
    int widgets = 0;

    Hud() {
        Scene& s = engine.activeScene();
        for (int c = 0; c < 3; ++c) {
            GameObject& canvas = s.CreateObject("Canvas" + std::to_string(c));
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>().sortingOrder = c;
            for (int p = 0; p < 8; ++p) {
                GameObject& panel = s.CreateObject("Panel", &canvas.transform());
                RectTransform& pb = panel.AddComponent<RectTransform>();
                // Anchors are fractions of the parent, so the panels stand side by side as eight
                // full-height columns: panel 2 spans 0.25 to 0.375 of the width.
                pb.anchorMin = {p / 8.0f, 0.0f};
                pb.anchorMax = {(p + 1) / 8.0f, 1.0f};
                pb.sizeDelta = {-8.0f, -8.0f};
                for (int b = 0; b < 10; ++b) {
                    GameObject& button = s.CreateObject("Button", &panel.transform());
                    RectTransform& bb = button.AddComponent<RectTransform>();
                    // Buttons stack in ten equal rows within their panel: button 3 spans 0.3 to
                    // 0.4 of its height.
                    bb.anchorMin = {0.0f, b / 10.0f};
                    bb.anchorMax = {1.0f, (b + 1) / 10.0f};
                    bb.sizeDelta = {-4.0f, -4.0f};
                    button.AddComponent<Image>();
                    button.AddComponent<Button>();
                    GameObject& caption = s.CreateObject("Caption", &button.transform());
                    RectTransform& cb = caption.AddComponent<RectTransform>();
                    cb.anchorMin = {0, 0};
                    cb.anchorMax = {1, 1};
                    cb.sizeDelta = {0, 0};
                    // The caption is stretched over its whole button, so it is kept out of
                    // raycasts and the button stays the thing to hit.
                    caption.AddComponent<Text>().raycastTarget = false;
                    widgets += 2;
                }
            }
        }
    }
    UiSystem& ui() { return UiSystem::Of(engine); }
};

// Runs `body` once untimed and then once per iteration, so it must leave things fit for another
// call.
template <class F>
void CountAllocations(benchmark::State& state, F&& body) {
    body();  // warm: lists grow to their size once
    // Read after the warm call, so first-time growth stays out of the figure: 2,000 allocations
    // over 1,000 iterations report 2 per call.
    const long long before = bench::Allocations();
    for (auto _ : state) body();
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_WalkEveryWidgetWithLayout(benchmark::State& state) {
    Hud hud;
    float sum = 0.0f;
    CountAllocations(state, [&] {
        for (Canvas* c : hud.ui().CanvasesInDrawOrder())
            WalkCanvas(*c, [&](GameObject&, const UiLayout& l) { sum += l.CanvasRect().width; });
        // Using the sum keeps the compiler from dropping the layout reads as dead code.
        benchmark::DoNotOptimize(sum);
    });
    state.counters["widgets"] = hud.widgets;
}
BENCHMARK(BM_WalkEveryWidgetWithLayout);

void BM_RaycastTopmostWidget(benchmark::State& state) {
    Hud hud;
    int i = 0;
    CountAllocations(state, [&] {
        // Steps of 37 and 53 scatter the points, so calls do not keep asking about one spot: (0,
        // 0), (37, 53), and at i = 35 (15, 415).
        const glm::vec2 at{static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
        ++i;
        benchmark::DoNotOptimize(hud.ui().pointer().Raycast(at));
    });
}
BENCHMARK(BM_RaycastTopmostWidget);

void BM_TapThroughDispatch(benchmark::State& state) {
    Hud hud;
    PointerInput& p = hud.ui().pointer();
    CountAllocations(state, [&] {
        // Press and release share one pointer id and one point, so each call is a complete tap and
        // the next starts with the pointer up.
        p.Down(1, {300, 200});
        p.Up(1, {300, 200});
    });
}
BENCHMARK(BM_TapThroughDispatch);

void BM_DragMoveThroughDispatch(benchmark::State& state) {
    Hud hud;
    PointerInput& p = hud.ui().pointer();
    // Pressed before counting starts and released after it, so the figures cover moves only.
    p.Down(1, {300, 200});
    float x = 300.0f;
    CountAllocations(state, [&] {
        // Every call moves the pointer: x climbs by 1 to 901, then jumps back to 300.
        x = x > 900.0f ? 300.0f : x + 1.0f;
        p.Move(1, {x, 200});
    });
    p.Up(1, {x, 200});
}
BENCHMARK(BM_DragMoveThroughDispatch);

}  // namespace
}  // namespace ss
