/*
 * Checks an image's fill settings and keeps its fill amount within 0 to 1. Settings are validated
 * as it wakes, and one bad value resets both method and origin.
 */
#include "engine/ui/image.h"

#include "engine/core/type_builder.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .ContentCheck(&Image::Problems);
}

std::string Image::Problems(const Image& image) {
    std::string all = UiOptionProblem(static_cast<int>(image.fillMethod), 3, "fillMethod",
                                      "0 (horizontal), 1 (vertical), 2 (radial)");
    // The range of the origin depends on the method: 2 is fine for a radial fill but a problem for
    // a horizontal one.
    if (image.fillMethod == FillMethod::Radial360)
        AddUiProblem(all, UiOptionProblem(image.fillOrigin, 4, "fillOrigin",
                                          "0 (bottom), 1 (right), 2 (top), 3 (left)"));
    else
        AddUiProblem(all, UiOptionProblem(image.fillOrigin, 2, "fillOrigin",
                                          "0 (left or bottom), 1 (right or top)"));
    return all;
}

void Image::Awake() {
    if (ReportUiProblems(*this, "Image", Problems(*this), "filling horizontally from the left")) {
        // Both go back together, as an origin only has meaning with its method: vertical with
        // origin 3 becomes horizontal with origin 0.
        fillMethod = FillMethod::Horizontal;
        fillOrigin = 0;
    }
}

void Image::SetFillAmount(float amount) {
    // Written so that not-a-number fails both tests and reads as 0.
    fillAmount_ = amount >= 0.0f ? (amount <= 1.0f ? amount : 1.0f) : 0.0f;
}

}  // namespace ss
