#pragma once
// A bar showing a value between a minimum and a maximum (health, time,
// experience). It is a display: pointers do not move it. The value is kept
// inside the range (and whole when `wholeNumbers` is set) whenever it or the
// range changes, as scripts expect; while content is being loaded the fields
// are taken as written, in any order, and the range applies when the scene
// goes live.
//
// Optional `fillRect` / `handleRect` boxes are driven from the value (the fill
// box's far anchor, the handle's anchors), so a slider can be drawn as plain
// images; a renderer may also draw the slider's own box as a bar.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;
class RectTransform;

class Slider : public Behaviour {
  public:
    enum class Direction { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

    static void Reflect(TypeBuilder<Slider>& t);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float value() const;
    void SetValue(float v);
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    // The value's share of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float share);

    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const Slider& s);

    void Awake() override;

  private:
    float Clamped(float v) const;
    // False while content is still being written into a dormant scene.
    bool Settled() const;
    void Apply();
    void UpdateVisuals() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace ss
