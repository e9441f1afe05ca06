#include "app/monkey/monkey_hands.h"

#include "app/replay/input_lines.h"
#include "app/replay/recorder.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace ss::app {

namespace {
// Apart from every real pointer id and the scripted one.
constexpr int kMonkeyPointer = 7;
}  // namespace

MonkeyHands::MonkeyHands(uint64_t seed, Recorder* recorder)
    : state_(seed * 0x9e3779b97f4a7c15ull + 1), recorder_(recorder) {}

void MonkeyHands::Pointer(Engine& engine, int phase, glm::vec2 at) {
    using Phase = InputLine::Phase;
    const auto p = static_cast<Phase>(phase);
    if (recorder_) recorder_->Note(PointerLine(p, kMonkeyPointer, at));
    PointerInput& pointer = UiSystem::Of(engine).pointer();
    if (p == Phase::Down)
        pointer.Down(kMonkeyPointer, at);
    else if (p == Phase::Move)
        pointer.Move(kMonkeyPointer, at);
    else
        pointer.Up(kMonkeyPointer, at);
}

void MonkeyHands::Axis(Engine& engine, const char* name, float value) {
    if (recorder_) recorder_->Note(AxisLine(name, value));
    engine.input().SetAxis(name, value);
}

void MonkeyHands::Button(Engine& engine, const char* name, bool down) {
    if (recorder_) recorder_->Note(ButtonLine(name, down));
    engine.input().SetButton(name, down);
}

// SplitMix64: the same numbers on every platform and standard library.
uint64_t MonkeyHands::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int MonkeyHands::Between(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

float MonkeyHands::Unit() {
    return static_cast<float>(static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

void MonkeyHands::FindControls(Engine& engine) {
    controls_.clear();
    for (Canvas* canvas : UiSystem::Of(engine).CanvasesInDrawOrder()) {
        if (!canvas->overlay()) continue;
        WalkCanvas(*canvas, [&](GameObject& g, const UiLayout&) {
            const RectTransform* box = g.GetComponent<RectTransform>();
            if (!box) return;
            if (!FindPointerTarget(&g, PointerEventKind::Down) &&
                !FindPointerTarget(&g, PointerEventKind::Click))
                return;
            const Rect r = box->PixelRect();
            controls_.push_back({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        });
    }
}

void MonkeyHands::BeforeFrame(Engine& engine) {
    if (fireFrames_ > 0 && --fireFrames_ == 0) Button(engine, "FireBullets", false);
    if (missileFrames_ > 0 && --missileFrames_ == 0) Button(engine, "FireMissile", false);
    if (touch_.down) {
        Continue(engine);
        return;
    }
    if (idle_ > 0) {
        --idle_;
        return;
    }
    Start(engine);
    idle_ = Between(2, 40);
}

void MonkeyHands::Start(Engine& engine) {
    const int roll = Between(0, 99);
    if (roll < 60) {
        const glm::vec2 screen = UiSystem::Of(engine).screenPixels();
        const glm::vec2 anywhere{(Unit() + 1) * 0.5f * screen.x, (Unit() + 1) * 0.5f * screen.y};
        if (roll < 50) FindControls(engine);
        const bool onControl = roll < 50 && !controls_.empty();
        const bool drag = onControl && roll >= 35;
        touch_.from = onControl ? controls_[Next() % controls_.size()] : anywhere;
        touch_.to = drag ? touch_.from + glm::vec2(Unit(), Unit()) * 150.0f : touch_.from;
        touch_.frames = drag ? Between(10, 120) : Between(1, 12);
        touch_.elapsed = 0;
        touch_.down = true;
        ++(drag ? counts_.drags : onControl ? counts_.taps : counts_.strayTaps);
        Pointer(engine, static_cast<int>(InputLine::Phase::Down), touch_.from);
    } else if (roll < 80) {
        // Sometimes let go altogether.
        const bool still = Between(0, 4) == 0;
        const float h = still ? 0.0f : Unit();
        Axis(engine, "Horizontal", h);
        Axis(engine, "Vertical", still ? 0.0f : Unit());
        ++counts_.axes;
    } else if (roll < 94) {
        Button(engine, "FireBullets", true);
        fireFrames_ = Between(1, 180);
        ++counts_.fire;
    } else {
        Button(engine, "FireMissile", true);
        missileFrames_ = Between(1, 10);
        ++counts_.fire;
    }
}

void MonkeyHands::Continue(Engine& engine) {
    ++touch_.elapsed;
    const float f = static_cast<float>(touch_.elapsed) / static_cast<float>(touch_.frames);
    const glm::vec2 at = touch_.from + (touch_.to - touch_.from) * (f < 1 ? f : 1.0f);
    if (touch_.elapsed < touch_.frames) {
        if (touch_.to != touch_.from) Pointer(engine, static_cast<int>(InputLine::Phase::Move), at);
        return;
    }
    Pointer(engine, static_cast<int>(InputLine::Phase::Up), at);
    touch_.down = false;
}

}  // namespace ss::app
