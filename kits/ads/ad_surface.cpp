#include "kits/ads/ad_surface.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"

namespace ss::ads {

void AdSurface::Reflect(TypeBuilder<AdSurface>& t) {
    t.State("network", &AdSurface::network)
        .State("format", &AdSurface::format)
        .State("ad", &AdSurface::ad)
        .State("fullScreen", &AdSurface::fullScreen)
        .Property("secondsShown", &AdSurface::secondsShown)
        .Op("Close", &AdSurface::Close)
        .Op("Click", &AdSurface::Click);
}

float AdSurface::secondsShown() const {
    return static_cast<float>(engine().time().unscaledTime - shownAt);
}

void AdSurface::Update() {
    if (closed_) return;
    ShowCountdown();
    if (closeAfter > 0 && secondsShown() >= closeAfter - 1e-4f) Close();
}

void AdSurface::ShowCountdown() {
    Text* label = countdown.get();
    if (!label) return;
    const int left = static_cast<int>(std::ceil(videoSeconds - secondsShown()));
    // The label changes once a second, not every frame. The game grants no
    // reward for a watched video, so the label promises none.
    if (left == lastSecond_) return;
    lastSecond_ = left;
    label->text =
        left > 0 ? "Video ends in " + std::to_string(left) + " s" : "Video over: close the ad";
}

void AdSurface::Close() {
    if (closed_) return;
    closed_ = true;
    const float shown = secondsShown();
    const bool toTheEnd = shown >= videoSeconds - 1e-4f;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", shown);
    log::Info("Ad closed: " + network + " " + format + " \"" + ad + "\" after " + seconds + " s");
    engine().Destroy(gameObject());
    // Taken out first: the handler may show the next ad, which builds anew.
    std::function<void(bool)> closed = std::move(onClosed);
    onClosed = nullptr;
    if (closed) closed(toTheEnd);
}

}  // namespace ss::ads

namespace ss::ads {

void AdSurface::Click() {
    if (closed_) return;
    log::Info("Ad clicked: " + network + " " + format + " \"" + ad + "\"");
    if (onClick) onClick();
}

}  // namespace ss::ads
