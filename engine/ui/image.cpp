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
        .Field("fillClockwise", &Image::fillClockwise);
}

void Image::Awake() {
    CheckUiOption(fillMethod, 3, *this, "Image", "fillMethod",
                  "0 (horizontal), 1 (vertical), 2 (radial)");
    const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    fillOrigin = CheckUiOption(fillOrigin, origins, *this, "Image", "fillOrigin",
                               origins == 4 ? "0 (bottom), 1 (right), 2 (top), 3 (left)"
                                            : "0 (left or bottom), 1 (right or top)");
}

void Image::SetFillAmount(float amount) {
    // Written so that not-a-number fails both tests and reads as 0.
    fillAmount_ = amount >= 0.0f ? (amount <= 1.0f ? amount : 1.0f) : 0.0f;
}

}  // namespace ss
