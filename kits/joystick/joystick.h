#pragma once
// The on-screen joystick. It sits on an interface object whose box is the
// stick's area (with a touchable image, so pointers reach it): a finger that
// goes down in the area steers it until it lifts, wherever it moves. The
// offset from the area's centre, in half-sizes of the area, is the stick's
// input: kept inside the unit circle, zero inside the dead zone, and written
// to the virtual axes ("Horizontal" and "Vertical" unless set otherwise) as
// it changes. Lifting the finger, a release call or switching the joystick
// off centres it and zeroes the axes.
//
// `handle` (optional) is the knob's box, a child anchored at the area's
// centre; it follows the input, `handleRange` times the half-size away.
//
// The game releases the stick after a form change with an empty pointer
// record: a release with no pointer always centres it.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

namespace ss {

template <class T>
class TypeBuilder;
class RectTransform;

class Joystick : public Behaviour, public PointerHandler {
  public:
    enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

    static void Reflect(TypeBuilder<Joystick>& t);
    Joystick() = default;
    // A copy takes the configuration and starts centred.
    Joystick(const Joystick& other);

    Ref<RectTransform> handle;
    float handleRange = 1.0f;
    // Share of the radius, 0..1, within which the input reads as zero.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool held() const { return pointerId_ != PointerEventData::kNoPointer; }

    bool HandlesPointer(PointerEventKind kind) const override;
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Centres the stick if `e` is the steering pointer or no pointer at all.
    void OnPointerUp(PointerEventData& e) override;
    // Centres the stick whatever holds it.
    void OnPointerUp();

    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const Joystick& j);

    void Awake() override;
    void OnDisable() override;

  private:
    void Follow(glm::vec2 pixel);
    void SetInput(glm::vec2 input);

    glm::vec2 input_{0.0f};
    int pointerId_ = PointerEventData::kNoPointer;
};

}  // namespace ss
