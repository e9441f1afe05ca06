#pragma once
// 2D interface drawing in a reference resolution of 1280 x 720 scaled to the
// window. Positions are canvas units with (0, 0) at the top-left and y
// downwards; the canvas keeps the reference size along the axis chosen by
// `matchWidthOrHeight` and stretches along the other with the window's
// shape, so layouts anchor to its edges through size(). Everything drawn is
// recorded as triangles in painter's order; the renderer draws them last.
#include <glm/glm.hpp>
#include <string_view>

#include "engine/render/fill_geometry.h"
#include "engine/render/rect.h"
#include "engine/render/sprite_batch.h"

namespace ss {

class Font;
class FontAtlas;
class Texture;

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct SliderStyle {
    glm::vec4 background{0.15f, 0.15f, 0.15f, 0.8f};
    glm::vec4 fill{0.2f, 0.8f, 0.3f, 1.0f};
    glm::vec4 handle{1.0f};
    const Texture* backgroundTexture = nullptr;
    const Texture* fillTexture = nullptr;
    const Texture* handleTexture = nullptr;
    // The fill area's inset from the background, and the handle's width
    // (0: no handle), all in canvas units.
    float inset = 0.0f;
    float handleWidth = 0.0f;
};

class UiCanvas {
  public:
    static constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};

    UiCanvas();

    // Starts a frame for a window of `pixelSize`. `matchWidthOrHeight` 0 keeps
    // the reference width, 1 the reference height, between blends the two.
    void Begin(glm::ivec2 pixelSize, float matchWidthOrHeight = 0.5f);

    glm::vec2 size() const { return size_; }
    float scale() const { return scale_; }
    glm::ivec2 pixelSize() const { return pixelSize_; }
    // For pointer input: window pixels (top-left origin) to canvas units.
    glm::vec2 ToCanvas(glm::vec2 pixel) const { return pixel / scale_; }

    void DrawRect(const Rect& rect, const glm::vec4& color);
    // A null texture draws plain colour.
    void DrawImage(const Rect& rect, const Texture* texture, const glm::vec4& color,
                   const Rect& uv = kFullUv);
    void DrawFilled(const Rect& rect, const Texture* texture, const glm::vec4& color,
                    const Fill& fill, const Rect& uv = kFullUv);
    // `value` of `maxValue` (0 to max, clamped) fills the bar from the left.
    void DrawSlider(const Rect& rect, float value, float maxValue, const SliderStyle& style);
    // `size` is the text's pixel height in canvas units; lines break at '\n'.
    void DrawText(const Font& font, std::string_view utf8, const Rect& box, float size,
                  const glm::vec4& color, TextAlign align = TextAlign::Left,
                  VerticalAlign vertical = VerticalAlign::Middle);
    void DrawText(const FontAtlas& atlas, const Texture* atlasTexture, std::string_view utf8,
                  const Rect& box, float size, const glm::vec4& color, TextAlign align,
                  VerticalAlign vertical);

    const SpriteBatch& batch() const { return batch_; }

  private:
    SpriteBatch batch_;
    glm::ivec2 pixelSize_{1280, 720};
    glm::vec2 size_ = kReferenceSize;
    float scale_ = 1.0f;
};

}  // namespace ss
