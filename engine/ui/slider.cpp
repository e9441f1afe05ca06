/*
 * Keeps a value within a range and places the fill and handle boxes to match. The setters store
 * their input and end in Apply, which clamps the stored value once the scene is live and then
 * redraws through UpdateVisuals. Reads go through Clamped as well, so value() is in range even
 * before that.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .ContentCheck(&Slider::Problems);
}

bool Slider::Settled() const {
    return attached() && !gameObject().isTemplate() && gameObject().scene() &&
           gameObject().scene()->live();
}

float Slider::Clamped(float v) const {
    // The bounds may be reversed, and std::clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    // NaN compares false with everything, so std::clamp would let it through.
    if (std::isnan(v)) v = lo;
    if (wholeNumbers_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

float Slider::value() const {
    return Clamped(value_);
}

void Slider::Apply() {
    // Clamping during loading would lose data: a value of 50 read before its maxValue of 100 would
    // be cut to the default maximum of 1.
    if (Settled()) value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    value_ = v;
    Apply();
}

void Slider::SetMinValue(float v) {
    minValue_ = wholeNumbers_ ? std::round(v) : v;
    Apply();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = wholeNumbers_ ? std::round(v) : v;
    Apply();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    if (whole) {
        minValue_ = std::round(minValue_);
        maxValue_ = std::round(maxValue_);
    }
    Apply();
}

float Slider::normalizedValue() const {
    // A reversed range works too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    const float range = maxValue_ - minValue_;
    if (range == 0.0f) return 0.0f;
    return std::clamp((value() - minValue_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float share) {
    if (std::isnan(share)) share = 0.0f;
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(share, 0.0f, 1.0f));
}

std::string Slider::Problems(const Slider& s) {
    // The 4 is the number of Direction values; a new direction needs this count and the text
    // changed.
    return UiOptionProblem(
        static_cast<int>(s.direction), 4, "direction",
        "0 (left to right), 1 (right to left), 2 (bottom to top), 3 (top to bottom)");
}

void Slider::Awake() {
    if (ReportUiProblems(*this, "Slider", Problems(*this), "filling left to right"))
        direction = Direction::LeftToRight;
    Apply();
}

void Slider::UpdateVisuals() const {
    const float share = normalizedValue();
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    // At share 0.3 the fill covers 0 to 0.3, or 0.7 to 1 when reversed.
    if (RectTransform* fill = fillRect.get()) {
        // The fill spans from the start edge to the value.
        fill->anchorMin[axis] = reversed ? 1.0f - share : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : share;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - share : share;
        // Both anchors meet at one point, so the handle's length on this axis comes from its
        // sizeDelta alone.
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace ss
