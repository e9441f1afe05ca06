/*
 * Turns interface calls into coloured, textured quads in one sprite batch. Rectangles, images and
 * slider parts all pass through DrawFilled, while text is laid out line by line and adds its glyph
 * quads directly. Begin has to come first in each frame, as it empties the batch and works out the
 * canvas size from the window. Quads are stored in canvas units; scale_ isn't applied to them
 * here.
 */
#include "engine/render/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"

namespace ss {
namespace {
QuadFrame FrameOf(const Rect& rect) {
    return {{rect.x, rect.y, 0.0f}, {1, 0, 0}, {0, 1, 0}};
}
}  // namespace

UiCanvas::UiCanvas() {
    batch_.Reserve(16384, 256);
}

void UiCanvas::Begin(glm::ivec2 pixelSize, float matchWidthOrHeight) {
    batch_.Clear();
    // At least one pixel each way keeps the logarithms finite and the scale above zero.
    pixelSize_ = glm::max(pixelSize, glm::ivec2(1));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space treats "twice as wide" and "half as tall" alike.
    const float logWidth = std::log2(pixelSize_.x / kReferenceSize.x);
    const float logHeight = std::log2(pixelSize_.y / kReferenceSize.y);
    // A 2560 x 720 window gives logs of 1 and 0; a match of 0.5 blends them to 0.5, so the scale
    // is about 1.41 and the canvas about 1810 x 509 units.
    scale_ = std::exp2(logWidth + (logHeight - logWidth) * match);
    size_ = glm::vec2(pixelSize_) / scale_;
}

void UiCanvas::DrawRect(const Rect& rect, const glm::vec4& color) {
    DrawImage(rect, nullptr, color);
}

void UiCanvas::DrawImage(const Rect& rect, const Texture* texture, const glm::vec4& color,
                         const Rect& uv) {
    DrawFilled(rect, texture, color, Fill{}, uv);
}

void UiCanvas::DrawFilled(const Rect& rect, const Texture* texture, const glm::vec4& color,
                          const Fill& fill, const Rect& uv) {
    AddFilledQuad(batch_, texture, FrameOf(rect), {rect.width, rect.height}, uv, PackColor(color),
                  fill);
}

void UiCanvas::DrawSlider(const Rect& rect, float value, float maxValue, const SliderStyle& style) {
    float fraction = maxValue > 0.0f ? value / maxValue : 0.0f;
    // NaN is tested first because clamp would let it through. It can come from a NaN value or from
    // infinity divided by infinity.
    fraction = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    DrawImage(rect, style.backgroundTexture, style.background);
    const Rect area{rect.x + style.inset, rect.y + style.inset,
                    std::max(rect.width - 2.0f * style.inset, 0.0f),
                    std::max(rect.height - 2.0f * style.inset, 0.0f)};
    Fill fill;
    fill.amount = fraction;
    DrawFilled(area, style.fillTexture, style.fill, fill);
    if (style.handleWidth > 0.0f) {
        // The handle is centred on the end of the fill, so at 0 and 1 half of it reaches past the
        // fill area. With x 100, width 200 and inset 10, the area starts at 110 and is 180 wide,
        // so a fraction of 0.5 puts the centre at 200.
        const float centre = area.x + area.width * fraction;
        DrawImage({centre - style.handleWidth * 0.5f, rect.y, style.handleWidth, rect.height},
                  style.handleTexture, style.handle);
    }
}

void UiCanvas::DrawText(const Font& font, std::string_view utf8, const Rect& box, float size,
                        const glm::vec4& color, TextAlign align, VerticalAlign vertical) {
    DrawText(font.atlas(), &font.texture(), utf8, box, size, color, align, vertical);
}

void UiCanvas::DrawText(const FontAtlas& atlas, const Texture* atlasTexture, std::string_view utf8,
                        const Rect& box, float size, const glm::vec4& color, TextAlign align,
                        VerticalAlign vertical) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (utf8.empty() || !(size > 0.0f)) return;
    const glm::u8vec4 packed = PackColor(color);
    const float textHeight = atlas.Measure(utf8, size).y;
    float top = box.y;
    if (vertical == VerticalAlign::Middle) top += (box.height - textHeight) * 0.5f;
    if (vertical == VerticalAlign::Bottom) top += box.height - textHeight;

    float baseline = top + atlas.Ascent(size);
    size_t start = 0;
    while (start <= utf8.size()) {
        // For "a\nb" the first line ends at 1 and the next starts at 2; that one ends at 3, so
        // start becomes 4, past the size, and the loop stops.
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        float x = box.x;
        if (align != TextAlign::Left) {
            // Slack is negative for a line wider than the box: centred text then spills over both
            // sides equally, right-aligned text over the left.
            const float slack = box.width - atlas.LineWidth(line, size);
            x += align == TextAlign::Center ? slack * 0.5f : slack;
        }
        glm::vec2 pen(x, baseline);
        // Starts again from 0 on each line, so the last character of one line has no effect on the
        // first of the next.
        uint32_t previous = 0;
        for (size_t pos = 0; pos < line.size();) {
            const uint32_t cp = NextCodepoint(line, &pos);
            GlyphQuad q;
            if (atlas.Place(cp, previous, size, &pen, &q)) {
                // Atlas v counts rows from the top, as the atlas was uploaded.
                batch_.AddQuad(atlasTexture,
                               {{q.min.x, q.min.y, 0}, {q.uvMin.x, q.uvMin.y}, packed},
                               {{q.max.x, q.min.y, 0}, {q.uvMax.x, q.uvMin.y}, packed},
                               {{q.max.x, q.max.y, 0}, {q.uvMax.x, q.uvMax.y}, packed},
                               {{q.min.x, q.max.y, 0}, {q.uvMin.x, q.uvMax.y}, packed});
            }
            // Updated even when no quad was added, so a codepoint that draws nothing still counts
            // as the next one's neighbour.
            previous = cp;
        }
        baseline += atlas.LineHeight(size);
        start = end + 1;
    }
}

}  // namespace ss
