#include "kits/joystick/joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("horizontalAxisName", &Joystick::horizontalAxisName)
        .Field("verticalAxisName", &Joystick::verticalAxisName)
        .Property("Horizontal", &Joystick::Horizontal)
        .Property("Vertical", &Joystick::Vertical)
        .Property("held", &Joystick::held)
        .Op("OnPointerUp", static_cast<void (Joystick::*)()>(&Joystick::OnPointerUp))
        .ContentCheck(&Joystick::Problems);
}

// input_ and pointerId_ are left out on purpose: they take their defaults, so a copy made while
// the stick is held is not held itself.
Joystick::Joystick(const Joystick& o)
    : Behaviour(o),
      PointerHandler(o),
      handle(o.handle),
      handleRange(o.handleRange),
      deadZone(o.deadZone),
      axisOptions(o.axisOptions),
      horizontalAxisName(o.horizontalAxisName),
      verticalAxisName(o.verticalAxisName) {}

std::string Joystick::Problems(const Joystick& j) {
    std::string all = UiOptionProblem(static_cast<int>(j.axisOptions), 3, "axisOptions",
                                      "0 (both), 1 (horizontal), 2 (vertical)");
    if (j.horizontalAxisName.empty() || j.verticalAxisName.empty())
        AddUiProblem(all, "the axis names may not be empty");
    return all;
}

void Joystick::Awake() {
    if (ReportUiProblems(*this, "Joystick", Problems(*this), "using the defaults")) {
        // Any problem resets the option, even if only a name was empty; a name that is set is
        // kept.
        axisOptions = AxisOptions::Both;
        if (horizontalAxisName.empty()) horizontalAxisName = "Horizontal";
        if (verticalAxisName.empty()) verticalAxisName = "Vertical";
    }
}

bool Joystick::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::EndDrag;
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // A second finger in the area does not take the stick over.
    if (held() || e.empty()) return;
    // Stored before Follow so that later drags and the release can be matched to this pointer.
    pointerId_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (held() && e.pointerId == pointerId_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.empty() || e.pointerId == pointerId_) OnPointerUp();
}

void Joystick::OnPointerUp() {
    pointerId_ = PointerEventData::kNoPointer;
    SetInput(glm::vec2(0.0f));
}

void Joystick::OnDisable() {
    // A hidden stick holds no direction.
    OnPointerUp();
}

void Joystick::Follow(glm::vec2 pixel) {
    const RectTransform* area = gameObject().GetComponent<RectTransform>();
    UiLayout layout;
    glm::vec2 local;
    // Without a usable layout the last input stays as it was.
    if (!area || !area->Layout(layout) || !area->PixelToLocal(pixel, local)) return;
    const glm::vec2 half = layout.size() * 0.5f;
    // An area with no width or height would divide by zero below.
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // In an area 200 wide starting at -100, a local x of 50 gives (50 - 0) / 100 = 0.5. Each axis
    // uses its own half-size.
    glm::vec2 input = (local - (layout.min + half)) / half;
    // The unused axis is dropped before the length is taken. A horizontal stick at (0.6, 3)
    // therefore reads 0.6; clamping first would shrink it to about 0.2.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
    const float length = glm::length(input);
    // Input beyond the dead zone is not rescaled: with a zone of 0.2, the reading jumps from 0 to
    // just over 0.2.
    if (length <= deadZone)
        input = glm::vec2(0.0f);
    else if (length > 1.0f)
        input /= length;
    SetInput(input);
}

void Joystick::SetInput(glm::vec2 input) {
    // The axes are shared with the keys and a controller's stick. A stick
    // that was not in use leaves them alone when it is hidden or released:
    // W held through a transformation still drives the car that comes out.
    const bool changed = input != input_;
    input_ = input;
    Engine& e = engine();
    if (changed) {
        e.input().SetAxis(horizontalAxisName, input.x);
        e.input().SetAxis(verticalAxisName, input.y);
    }
    if (RectTransform* knob = handle.get()) {
        UiLayout layout;
        const RectTransform* area = gameObject().GetComponent<RectTransform>();
        const glm::vec2 half = area && area->Layout(layout) ? layout.size() * 0.5f : glm::vec2(0);
        knob->anchoredPosition = input * half * handleRange;
    }
}

}  // namespace ss
