#pragma once
// A picture or plain colour box. The fill cuts it at `fillAmount` (always
// applied; 1 shows the whole image), so cooldown overlays and loading bars
// are plain images whose fill a script drives.
#include <string>

#include "engine/ui/graphic.h"

namespace ss {

class Image : public Graphic {
  public:
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // fillOrigin by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
    // 1 top. Radial360: where the sweep starts, 0 bottom, 1 right, 2 top,
    // 3 left.

    static void Reflect(TypeBuilder<Image>& t);

    // Sprite names; the override, when set, is what is shown.
    std::string sprite;
    std::string overrideSprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    const std::string& activeSprite() const {
        return overrideSprite.empty() ? sprite : overrideSprite;
    }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetFillAmount(float amount);

    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const Image& image);

    void Awake() override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace ss
