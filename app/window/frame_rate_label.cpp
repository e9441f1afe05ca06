#include "app/window/frame_rate_label.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ss::app {

namespace {
// Over every canvas the game draws, modal ads included: it is read, not
// touched, so it hides nothing a player presses.
constexpr int kSortingOrder = 32000;
}  // namespace

bool FrameRateMeter::Add(double seconds) {
    if (!(seconds > 0.0)) return false;
    sum_ += seconds;
    ++frames_;
    // A float sum of frame times lands a hair short of the period it fills
    // (30 x 1/60): within rounding of it is the period.
    if (sum_ < kPeriod - 1e-9) return false;
    reading_ = static_cast<int>(std::lround(frames_ / sum_));
    sum_ = 0.0;
    frames_ = 0;
    return true;
}

void FrameRateMeter::Reset() {
    sum_ = 0.0;
    frames_ = 0;
    reading_ = -1;
}

void FrameRateLabel::Make() {
    Scene& scene = engine_.persistentScene();
    GameObject& root = scene.CreateObject("FrameRate");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    GameObject& label = scene.CreateObject("Label", &root.transform());
    RectTransform& box = label.AddComponent<RectTransform>();
    // Bottom left, in the 40-unit margin under the joystick and the car's
    // pedals: every control sits at least that far from the bottom edge.
    box.anchorMin = box.anchorMax = box.pivot = glm::vec2(0.0f, 0.0f);
    box.anchoredPosition = glm::vec2(8.0f, 6.0f);
    box.sizeDelta = glm::vec2(120.0f, 26.0f);
    Text& text = label.AddComponent<Text>();
    text.fontSize = 18;
    text.alignment = Text::Alignment::LowerLeft;
    text.color = glm::vec4(1.0f, 1.0f, 0.6f, 0.9f);
    text.raycastTarget = false;
    object_ = &root;
    text_ = &text;
}

void FrameRateLabel::SetShown(bool shown) {
    shown_ = shown;
    if (shown && !object_.get()) Make();
    if (GameObject* g = object_.get()) g->SetActive(shown);
    // A fresh count each time it opens: old frames say nothing of now.
    meter_.Reset();
    if (Text* t = text_.get()) t->text = text();
}

void FrameRateLabel::Frame(double realSeconds) {
    if (!shown_) return;
    if (meter_.Add(realSeconds))
        if (Text* t = text_.get()) t->text = text();
}

std::string FrameRateLabel::text() const {
    const int fps = meter_.perSecond();
    return (fps < 0 ? std::string("--") : std::to_string(fps)) + " FPS";
}

}  // namespace ss::app
