// How the house ads look: plain boxes, the ad's picture and its texts, built
// from the engine's interface widgets on overlay canvases above the game's.
#include <algorithm>
#include <string>

#include "engine/render/components/key_binding.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/house_ad_desk.h"

namespace ss::ads {

namespace {

// Above every canvas of the game's own content.
constexpr int kBannerOrder = 900;
constexpr int kFullScreenOrder = 1000;
// The close X's side in canvas units: 44 pixels on the smallest screen the
// game supports (854 x 480, 2/3 of a pixel per unit) take 66; a little more
// for a finger that misses.
constexpr float kCloseSide = 76.0f;

const glm::vec4 kAdTag{0.96f, 0.78f, 0.16f, 1.0f};
const glm::vec4 kInk{0.08f, 0.09f, 0.11f, 1.0f};
const glm::vec4 kWhite{1.0f};

struct Box {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

Box Stretch() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

Box Corner(glm::vec2 corner, glm::vec2 position, glm::vec2 size) {
    return {corner, corner, corner, position, size};
}

GameObject& Child(GameObject& parent, std::string name, const Box& b) {
    GameObject& g = parent.scene()->CreateObject(std::move(name), &parent.transform());
    RectTransform& r = g.AddComponent<RectTransform>();
    r.anchorMin = b.anchorMin;
    r.anchorMax = b.anchorMax;
    r.pivot = b.pivot;
    r.anchoredPosition = b.position;
    r.sizeDelta = b.size;
    return g;
}

Image& Fill(GameObject& g, glm::vec4 colour, bool touchable, std::string sprite = {}) {
    Image& i = g.AddComponent<Image>();
    i.color = colour;
    i.raycastTarget = touchable;
    i.sprite = std::move(sprite);
    return i;
}

Text& Label(GameObject& g, std::string text, int size, glm::vec4 colour,
            Text::Alignment alignment) {
    Text& t = g.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = colour;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

GameObject& Root(HouseAdDesk& desk, std::string name, int order) {
    GameObject& root = desk.engine().persistentScene().CreateObject(std::move(name));
    RectTransform& r = root.AddComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    Canvas& c = root.AddComponent<Canvas>();
    c.sortingOrder = order;
    return root;
}

// "AdMobBannerTopCentre": one object per slot, found by scenarios and tests.
std::string BannerName(Network network, ScreenPosition position) {
    std::string s(NetworkName(network));
    s += "Banner";
    bool upper = true;
    for (char c : PositionName(position)) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        s += upper ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return s;
}

Box BannerBox(BannerSize size, ScreenPosition position) {
    const glm::vec2 px = BannerPixels(size);
    switch (position) {
        case ScreenPosition::TopCentre:
            return Corner({0.5f, 1.0f}, {0, 0}, px);
        case ScreenPosition::TopLeft:
            return Corner({0.0f, 1.0f}, {0, 0}, px);
        case ScreenPosition::BottomLeft:
            return Corner({0.0f, 0.0f}, {0, 0}, px);
        case ScreenPosition::BottomRight:
            return Corner({1.0f, 0.0f}, {0, 0}, px);
        case ScreenPosition::Top:
            break;
    }
    // The full width of the screen along its top edge.
    return {{0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, px.y}};
}

void AdTag(GameObject& parent, glm::vec2 corner, glm::vec2 position, glm::vec2 size, int font) {
    GameObject& tag = Child(parent, "AdTag", Corner(corner, position, size));
    Fill(tag, kAdTag, false);
    GameObject& caption = Child(tag, "Caption", Stretch());
    Label(caption, "AD", font, kInk, Text::Alignment::MiddleCenter);
}

}  // namespace

GameObject& BuildBanner(HouseAdDesk& desk, Network network, const HouseAd& ad, BannerSize size,
                        ScreenPosition position) {
    GameObject& root = Root(desk, BannerName(network, position), kBannerOrder);
    AdSurface& s = root.AddComponent<AdSurface>();
    s.network = NetworkName(network);
    s.format = FormatName(Format::Banner);
    s.ad = ad.name;
    s.shownAt = desk.engine().time().unscaledTime;
    // A house banner points at our own screens: it takes no touches, so the
    // game's controls under it keep working.
    GameObject& banner = Child(root, "Banner", BannerBox(size, position));
    Fill(banner, ad.color, false);
    const bool tall = size == BannerSize::MediumRectangle;
    const float h = BannerPixels(size).y;
    if (tall) {
        GameObject& picture = Child(banner, "Picture", Corner({0.5f, 1.0f}, {0, -16}, {140, 140}));
        Fill(picture, kWhite, false, ad.picture);
        GameObject& title = Child(banner, "Title", Corner({0.5f, 0.0f}, {0, 48}, {280, 40}));
        Label(title, ad.title, 24, kWhite, Text::Alignment::MiddleCenter);
        GameObject& text = Child(banner, "Text", Corner({0.5f, 0.0f}, {0, 6}, {280, 44}));
        Label(text, ad.text, 14, kWhite, Text::Alignment::UpperCenter);
    } else {
        GameObject& picture =
            Child(banner, "Picture", Corner({0.0f, 0.5f}, {4, 0}, {h - 8, h - 8}));
        Fill(picture, kWhite, false, ad.picture);
        GameObject& title =
            Child(banner, "Title", {{0, 0}, {1, 1}, {0, 0.5f}, {h + 2, 0}, {-h - 34, 0}});
        Label(title, ad.title, 22, kWhite, Text::Alignment::MiddleLeft);
    }
    AdTag(banner, {1.0f, 1.0f}, {-3, -3}, {28, 16}, 11);
    return root;
}

AdSurface& BuildFullScreen(HouseAdDesk& desk, Network network, Format format, const HouseAd& ad) {
    GameObject& root = Root(desk, "FullScreenAd", kFullScreenOrder);
    // The game's keys wait under the ad, as its taps do: Return does not
    // press a result panel's button unseen.
    root.GetComponent<Canvas>()->modal = true;
    AdSurface& s = root.AddComponent<AdSurface>();
    s.network = NetworkName(network);
    s.format = FormatName(format);
    s.ad = ad.name;
    s.fullScreen = true;
    s.shownAt = desk.engine().time().unscaledTime;
    if (!desk.onScreen()) s.closeAfter = desk.config().headlessCloseSeconds;
    if (format == Format::Splash) {
        const float splash = desk.config().splashCloseSeconds;
        s.closeAfter = s.closeAfter > 0 ? std::min(s.closeAfter, splash) : splash;
    }
    if (format == Format::RewardedVideo) s.videoSeconds = desk.config().videoSeconds;

    // The shade takes every touch: nothing of the game under the ad reacts.
    GameObject& shade = Child(root, "Shade", Stretch());
    Fill(shade, glm::vec4(0.0f, 0.0f, 0.0f, 0.82f), true);
    const bool splash = format == Format::Splash;
    GameObject& card = Child(
        root, "Card",
        splash ? Stretch() : Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 500}});
    // The card, and so its close X, keeps to the safe area: the X is never
    // under a camera cutout or a rounded corner.
    card.GetComponent<RectTransform>()->safeAreaAnchors = true;
    Fill(card, ad.color, true);
    card.AddComponent<Button>().AddCall(Button::Event::Click, s, "Click");

    GameObject& picture = Child(card, "Picture", Corner({0.0f, 0.5f}, {40, 10}, {300, 300}));
    if (splash) {
        RectTransform& r = *picture.GetComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {0, 90};
        r.sizeDelta = {300, 300};
    }
    Fill(picture, kWhite, false, ad.picture);
    const Box titleBox = splash ? Corner({0.5f, 0.5f}, {0, -110}, {900, 70})
                                : Box{{0, 1}, {1, 1}, {0, 1}, {370, -70}, {-420, 120}};
    Label(Child(card, "Title", titleBox), ad.title, splash ? 56 : 44, kWhite,
          splash ? Text::Alignment::MiddleCenter : Text::Alignment::MiddleLeft);
    const Box textBox = splash ? Corner({0.5f, 0.5f}, {0, -190}, {900, 80})
                               : Box{{0, 0}, {1, 1}, {0, 1}, {370, -200}, {-420, -260}};
    Label(Child(card, "Text", textBox), ad.text, 26, kWhite,
          splash ? Text::Alignment::UpperCenter : Text::Alignment::UpperLeft);
    Label(Child(card, "Network", Corner({0.0f, 0.0f}, {40, 16}, {560, 28})),
          "Steelstride house ad - " + s.network + " " + s.format, 16,
          glm::vec4(1.0f, 1.0f, 1.0f, 0.7f), Text::Alignment::MiddleLeft);
    if (s.videoSeconds > 0) {
        GameObject& count = Child(card, "Countdown", Corner({1.0f, 0.0f}, {-24, 16}, {380, 30}));
        s.countdown = &Label(count, "", 20, kAdTag, Text::Alignment::MiddleRight);
    }
    AdTag(card, {0.0f, 1.0f}, {16, -16}, {56, 30}, 20);

    // The close button: a tap, Escape, or the controller's B (which the
    // game's controls read as K).
    GameObject& close =
        Child(card, "Close", Corner({1.0f, 1.0f}, {-14, -14}, {kCloseSide, kCloseSide}));
    Fill(close, glm::vec4(0.95f, 0.95f, 0.95f, 1.0f), true);
    Button& button = close.AddComponent<Button>();
    button.AddCall(Button::Event::Click, s, "Close");
    close.AddComponent<KeyBinding>().key = "Escape";
    Label(Child(close, "Caption", Stretch()), "X", 34, kInk, Text::Alignment::MiddleCenter);
    Child(close, "ControllerB", Stretch()).AddComponent<KeyBinding>().key = "K";
    return s;
}

}  // namespace ss::ads
