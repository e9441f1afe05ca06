// A 1280 x 720 frame of a district: 100 buildings merged into static
// batches, moving props, particles, health bars and the in-level interface.
// FrameBuild measures the CPU work outside the GL driver (filling the draw
// list and the interface, culling, sorting, building vertices); FrameRender
// the whole frame through the driver (llvmpipe here, so mostly raster time).
// Both report draw calls and the heap allocations a steady frame makes.
// Run under xvfb-run -a where no display is open.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/frame_plan.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batch.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/window.h"

#include "bench/support/alloc_counter.h"

namespace {
using namespace ss;

// The scale applies first and the translation second, so p is the final centre and is not itself
// scaled.
glm::mat4 At(const glm::vec3& p, const glm::vec3& s = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), s);
}

struct District {
    // Members are destroyed in reverse order, so the meshes, batch, font and target go before the
    // renderer, and the window goes last. Keep the window first: GL objects can only be released
    // while their context exists.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::optional<RenderTarget> target;
    std::optional<Font> font;
    Material concrete, glass, brick, ground, enemy, car;
    StaticBatch batch;
    Mesh capsule, box;
    DrawList list;
    UiCanvas ui;
    FramePlanner planner;
    FramePlan plan;
    // Holds the message of a failed Open step, which the benchmarks put in their skip text.
    std::string error;

    // The order matters: the window brings the GL context that the later steps work in. It stops
    // at the first failure and leaves what was already opened in place, so callers can test the
    // members themselves.
    bool Open() {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window = Window::Open(options, &error);
        if (!window) return false;
        renderer = Renderer::Create({}, &error);
        if (!renderer) return false;
        // Drawing into a target of fixed size keeps the pixel count independent of the window.
        target = RenderTarget::Create({1280, 720}, &error);
        font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", &error);
        if (!target || !font) return false;

        concrete.color = {0.7f, 0.68f, 0.62f, 1};
        glass.color = {0.35f, 0.5f, 0.7f, 1};
        brick.color = {0.6f, 0.35f, 0.3f, 1};
        ground.color = {0.35f, 0.45f, 0.3f, 1};
        enemy.color = {0.8f, 0.1f, 0.1f, 1};
        car.color = {0.9f, 0.8f, 0.1f, 1};
        StaticBatchBuilder builder;
        const MeshData cube = primitives::Box();
        const Material* looks[] = {&concrete, &glass, &brick};
        for (int i = 0; i < 100; ++i) {
            // Ten by ten buildings 14 apart and 9 wide leave streets of 5. Building 57 is in
            // column 7, row 5, so x = 98 - 63 = 35 and z = 70 + 10 = 80.
            const float x = (i % 10) * 14.0f - 63.0f, z = (i / 10) * 14.0f + 10.0f;
            // 37 and 30 share no factor, so heights run through all values from 6 to 35 in a
            // scattered but repeatable order. Building 57 gets 6 + 2109 % 30 = 15.
            const float h = 6.0f + (i * 37) % 30;
            builder.Add(cube, At({x, h * 0.5f, z}, {9, h, 9}), looks[i % 3]);
        }
        builder.Add(primitives::Plane(400, 400, 4), glm::mat4(1.0f), &ground, false);
        batch = builder.Build();
        capsule = Mesh::Upload(primitives::Capsule());
        box = Mesh::Upload(primitives::Box());
        return true;
    }

    // What the game does every frame: describe the scene and the interface.
    void Describe(float t, bool props = true) {
        // The list is kept between frames; without clearing it, each frame would add to the items
        // of the last.
        list.Clear();
        // The camera sways 5 units to either side, so the view changes from frame to frame.
        list.camera.position = {std::sin(t) * 5.0f, 30, -40};
        list.camera.forward = glm::normalize(glm::vec3(0, -0.6f, 1));
        list.environment.fog.mode = FogMode::Linear;
        list.environment.fog.start = 60;
        list.environment.fog.end = 250;
        list.AddBatch(batch);
        // Props stand in five rows of eight, offset by half the building spacing so that they fall
        // in the streets. Number 13 is in column 5, row 1: x = 70 - 56 = 14, z = 14 + 3 = 17, plus
        // a sway of up to 1 that differs per prop.
        for (int i = 0; i < (props ? 40 : 0); ++i) {
            const glm::vec3 p((i % 8) * 14.0f - 56.0f, 1.0f,
                              (i / 8) * 14.0f + 3.0f + std::sin(t + i));
            list.AddMesh(capsule, enemy, At(p, {1, 1, 1}));
            list.AddMesh(box, car, At(p + glm::vec3(4, -0.3f, 0), {2, 1, 4}));
            WorldQuad back;
            back.position = p + glm::vec3(0, 2, 0);
            back.size = {1.5f, 0.2f};
            back.color = {0.2f, 0, 0, 1};
            // The fill copies the background's place and size, so it must be added second to
            // follow it in the list.
            WorldQuad fill = back;
            fill.color = {0.1f, 0.9f, 0.2f, 1};
            // Runs from 0.3 to 0.3 + 0.017 * 39 = 0.963, so no bar goes past full.
            fill.fill.amount = 0.3f + 0.017f * i;
            list.AddWorldQuad(back);
            list.AddWorldQuad(fill);
        }
        // Particle positions depend on i alone, so these stay still while the props and camera
        // move.
        for (int i = 0; i < (props ? 500 : 0); ++i) {
            ParticleSprite p;
            p.position = {std::sin(i * 0.7f) * 20.0f, 2 + (i % 50) * 0.2f,
                          20 + std::cos(i * 1.3f) * 20};
            p.size = 0.6f;
            p.color = {1, 0.5f, 0.1f, 0.8f};
            // Alternating the blend mode gives every frame both kinds, 250 of each, interleaved in
            // the order they are added.
            p.blend = i % 2 ? ParticleBlend::Additive : ParticleBlend::Alpha;
            list.AddParticle(p);
        }
        ui.Begin({1280, 720});
        ui.DrawRect({20, 20, 400, 40}, {0, 0, 0, 0.5f});
        Fill points;
        points.amount = 0.62f;
        ui.DrawFilled({24, 24, 392, 32}, nullptr, {0.9f, 0.8f, 0.1f, 1}, points);
        ui.DrawText(*font, "Points 1250 / 2000", {20, 20, 400, 40}, 26, glm::vec4(1),
                    TextAlign::Center);
        ui.DrawText(*font, "Level 3\nTime 01:24", {860, 20, 400, 80}, 30, glm::vec4(1),
                    TextAlign::Right, VerticalAlign::Top);
        for (int i = 0; i < 6; ++i) {
            // A pitch of 95 leaves 10 pixels between buttons, and the last ends at 700 + 475 + 85
            // = 1260, inside the 1280 width.
            const Rect button{700.0f + i * 95.0f, 600, 85, 85};
            ui.DrawRect(button, {0.1f, 0.1f, 0.1f, 0.8f});
            Fill cooldown;
            cooldown.method = FillMethod::Radial360;
            // fmod keeps the amount below 1 as t grows. Button 5 at t = 1 has 0.3 + 0.75 = 1.05,
            // which wraps to 0.05.
            cooldown.amount = std::fmod(t * 0.3f + i * 0.15f, 1.0f);
            ui.DrawFilled(button, nullptr, {1, 1, 1, 0.4f}, cooldown);
            ui.DrawText(*font, "FIRE", button, 20, glm::vec4(1), TextAlign::Center);
        }
        SliderStyle style;
        style.handleWidth = 16;
        ui.DrawSlider({20, 660, 300, 30}, 40, 100, style);
    }
};

District& Shared() {
    static District district;
    // A static initialiser runs once, so Open is tried on the first call only and a failure is not
    // retried. Both benchmarks then use the same district, including storage grown by whichever
    // ran first.
    static const bool opened = district.Open();
    (void)opened;
    return district;
}

void FrameBuild(benchmark::State& state) {
    District& d = Shared();
    if (!d.window || !d.renderer) {
        state.SkipWithError(("no OpenGL window: " + d.error).c_str());
        return;
    }
    float t = 0.0f;
    for (int i = 0; i < 3; ++i) {  // warm the storage up
        d.Describe(t);
        // Plans directly without calling Render; the renderer is needed only for its shadow map
        // size.
        d.planner.Plan(d.list, {1280, 720}, d.renderer->shadowMapSize(), &d.plan);
    }
    const long before = ss::bench::gAllocations.load();
    for (auto _ : state) {
        // Time advances by a fixed 1/60 s, not by the clock, so frame n shows the same scene on a
        // fast or a slow machine.
        t += 1.0f / 60.0f;
        d.Describe(t);
        d.planner.Plan(d.list, {1280, 720}, d.renderer->shadowMapSize(), &d.plan);
        benchmark::DoNotOptimize(d.plan.opaque.data());
    }
    state.counters["allocs/frame"] = static_cast<double>(ss::bench::gAllocations.load() - before) /
                                     static_cast<double>(state.iterations());
    // This and the triangle count describe the last frame planned, not an average over the run.
    state.counters["visible items"] = static_cast<double>(d.plan.opaque.size());
    state.counters["ui triangles"] = static_cast<double>(d.ui.batch().vertices().size() / 3);
}
BENCHMARK(FrameBuild)->Unit(benchmark::kMicrosecond);

void FrameRender(benchmark::State& state) {
    // Argument 0: the district alone; 1: with 80 moving props, 500
    // particles and 40 health bars.
    const bool props = state.range(0) != 0;
    District& d = Shared();
    if (!d.window || !d.renderer) {
        state.SkipWithError(("no OpenGL window: " + d.error).c_str());
        return;
    }
    float t = 0.0f;
    for (int i = 0; i < 3; ++i) {
        d.Describe(t, props);
        d.renderer->Render(&d.list, &d.ui, &*d.target);
    }
    // Waits for the warm-up frames to finish drawing, so their work does not spill into the first
    // timed frame.
    glFinish();
    const long before = ss::bench::gAllocations.load();
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        d.Describe(t, props);
        d.renderer->Render(&d.list, &d.ui, &*d.target);
        glFinish();  // count the GPU's time in the frame, not just the queueing
    }
    // Read after the loop, so the draw and triangle counts are not divided by the iterations as
    // the allocations are.
    const RenderStats& s = d.renderer->stats();
    state.counters["draw calls"] = s.drawCalls;
    state.counters["shadow draws"] = s.shadowDrawCalls;
    state.counters["scene draws"] = s.sceneDrawCalls;
    state.counters["effect draws"] = s.effectDrawCalls;
    state.counters["ui draws"] = s.interfaceDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    // The driver may allocate on its own; this counts ours and its.
    state.counters["allocs/frame"] = static_cast<double>(ss::bench::gAllocations.load() - before) /
                                     static_cast<double>(state.iterations());
}
// Wall time is used because CPU time of this thread would miss what is spent waiting in glFinish
// or done on driver threads.
BENCHMARK(FrameRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
