#include "engine/render/scene_interface_drawer.h"

#include "engine/render/draw_list.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_text_wrap.h"
#include "engine/render/ui_canvas.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace ss {

namespace {
constexpr glm::vec4 kBarBack{0.1f, 0.1f, 0.1f, 0.75f};
constexpr glm::vec4 kBarFill{0.2f, 0.8f, 0.3f, 1.0f};

Rect Scaled(const Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

// A slider drawn by its own box fills along its direction.
Fill SliderFill(const Slider& s) {
    // Directions not listed in the switch keep the default method and origin of Fill; only the
    // amount is set for them.
    Fill f;
    f.amount = s.normalizedValue();
    switch (s.direction) {
        case Slider::Direction::RightToLeft:
            f.reverse = true;
            break;
        case Slider::Direction::BottomToTop:
            f.method = FillMethod::Vertical;
            break;
        case Slider::Direction::TopToBottom:
            f.method = FillMethod::Vertical;
            f.reverse = true;
            break;
        default:
            break;
    }
    return f;
}

// Accepts null, so the result of GetComponent can be passed straight in; a missing component and a
// disabled one are treated alike.
bool Live(const Behaviour* b) {
    return b && b->isActiveAndEnabled();
}
}  // namespace

Fill FillOf(const Image& image) {
    Fill f;
    f.amount = image.fillAmount();
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            f.method = FillMethod::Horizontal;
            // Only 1 reverses the fill; any other origin counts as the normal end.
            f.reverse = image.fillOrigin == 1;
            break;
        case Image::FillMethod::Vertical:
            f.method = FillMethod::Vertical;
            f.reverse = image.fillOrigin == 1;
            break;
        case Image::FillMethod::Radial360: {
            f.method = FillMethod::Radial360;
            constexpr RadialOrigin kOrigins[] = {RadialOrigin::Bottom, RadialOrigin::Right,
                                                 RadialOrigin::Top, RadialOrigin::Left};
            f.origin =
                kOrigins[image.fillOrigin >= 0 && image.fillOrigin < 4 ? image.fillOrigin : 0];
            // The origin indexes the table, so 1 is Right and 3 is Left; values outside 0 to 3
            // fall back to Bottom instead of reading past the end.
            f.clockwise = image.fillClockwise;
            break;
        }
    }
    return f;
}

void SceneInterfaceDrawer::Draw(glm::ivec2 pixels, UiCanvas& ui) {
    UiSystem& system = UiSystem::Of(engine_);
    // Layout and pointers must agree with what is drawn.
    if (system.screenPixels() != glm::vec2(pixels)) system.SetScreenPixels(glm::vec2(pixels));
    ui.Begin(pixels);
    for (Canvas* canvas : system.CanvasesInDrawOrder()) {
        if (!canvas->overlay()) continue;
        // Converts from this canvas's units to those of `ui`. With factors of 2 and 1.6 it is
        // 1.25, so a rectangle 40 wide is drawn 50 wide.
        const float toUi = canvas->scaleFactor() / ui.scale();
        WalkCanvas(*canvas,
                   [&](GameObject& g, const UiLayout& layout) { DrawObject(g, layout, toUi, ui); });
    }
}

void SceneInterfaceDrawer::DrawObject(GameObject& g, const UiLayout& layout, float toUi,
                                      UiCanvas& ui) {
    const Image* image = g.GetComponent<Image>();
    const Slider* slider = g.GetComponent<Slider>();
    const Text* text = g.GetComponent<Text>();
    if (!Live(image) && !Live(slider) && !Live(text)) return;
    const Rect rect = Scaled(layout.CanvasRect(), toUi);
    const auto faded = [&](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.a * layout.opacity); };
    if (layout.opacity <= 0.0f) return;
    if (Live(image) && image->color.a > 0.0f)
        ui.DrawFilled(rect, assets_.FindSprite(image->activeSprite()), faded(image->color),
                      FillOf(*image));
    if (Live(slider) && !slider->fillRect) {
        // The object's own image, when it has one, is the bar's back.
        if (!Live(image)) ui.DrawRect(rect, faded(kBarBack));
        ui.DrawFilled(rect, nullptr, faded(kBarFill), SliderFill(*slider));
    }
    if (Live(text) && !text->text.empty() && text->color.a > 0.0f) {
        const Font* font = assets_.FindFont(text->font);
        if (!font) return;
        const int a = static_cast<int>(text->alignment);
        constexpr TextAlign kColumns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
        constexpr VerticalAlign kRows[] = {VerticalAlign::Top, VerticalAlign::Middle,
                                           VerticalAlign::Bottom};
        const bool known = a >= 0 && a < 9;
        const float size = static_cast<float>(text->fontSize) * toUi;
        ui.DrawText(*font, WrapText(font->atlas(), text->text, size, rect.width, wrapped_), rect,
                    size, faded(text->color), known ? kColumns[a % 3] : TextAlign::Left,
                    known ? kRows[a / 3] : VerticalAlign::Top);
    }
}

void SceneInterfaceDrawer::DescribeWorldCanvases(DrawList& world) {
    UiSystem& system = UiSystem::Of(engine_);
    for (Canvas* canvas : system.CanvasesInDrawOrder()) {
        if (canvas->overlay()) continue;
        // Position and scale are taken once from the canvas and passed to each of its objects; an
        // object's own place comes from its layout.
        const Transform& t = canvas->transform();
        const glm::vec3 position = t.position();
        const glm::vec3 scale = t.lossyScale();
        WalkCanvas(*canvas, [&](GameObject& g, const UiLayout& layout) {
            DescribeObject(g, layout, position, {scale.x, scale.y}, world);
        });
    }
}

void SceneInterfaceDrawer::DescribeObject(GameObject& g, const UiLayout& layout, glm::vec3 position,
                                          glm::vec2 scale, DrawList& world) {
    const Image* image = g.GetComponent<Image>();
    const Slider* slider = g.GetComponent<Slider>();
    if (!Live(image) && !Live(slider)) return;
    // The canvas's plane has its origin at the canvas object: every quad of
    // the canvas turns about that one point, so the pieces stay together
    // and draw in the order added.
    const glm::vec2 lo = layout.PlaneMin();
    const glm::vec2 hi = layout.PlaneMax();
    const glm::vec2 size = hi - lo;
    // The pivot divides by both sides, so an empty box must stop here. Written as a negated test,
    // it also rejects NaN.
    if (!(size.x > 0.0f && size.y > 0.0f)) return;
    WorldQuad q;
    q.position = position;
    // The absolute value keeps a mirrored canvas from giving a negative size: 200 x 50 at scale
    // (-0.01, 0.01) becomes 2 x 0.5.
    q.size = size * glm::abs(scale);
    // The canvas origin as a fraction of the box, from its left and top edges. For lo (-50, -20)
    // and hi (150, 30) the size is 200 x 50 and the pivot (0.25, 0.6); it lies outside 0 to 1 when
    // the box does not contain the origin.
    q.pivot = {-lo.x / size.x, hi.y / size.y};
    if (Live(image) && image->color.a > 0.0f) {
        q.color = image->color;
        q.texture = assets_.FindSprite(image->activeSprite());
        q.fill = FillOf(*image);
        world.AddWorldQuad(q);
    }
    if (Live(slider) && !slider->fillRect) {
        // `q` is reused and may still hold the image's sprite, colour and fill, so each is set
        // again before the bar is added. Position, size and pivot carry over, which lays the bar
        // exactly over the image.
        q.texture = nullptr;
        if (!Live(image)) {
            q.color = kBarBack;
            q.fill = Fill{};
            world.AddWorldQuad(q);
        }
        q.color = kBarFill;
        q.fill = SliderFill(*slider);
        world.AddWorldQuad(q);
    }
}

}  // namespace ss
