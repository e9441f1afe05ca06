#include "kits/ads/house_ad_desk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "kits/ads/ad_surface.h"

namespace ss::ads {

namespace {
// Each network draws its fills from a source of its own, so one network's
// requests never change whether another's are filled, and nothing of the
// game's own random numbers is used.
constexpr uint64_t kFillSeed = 0x5eed0ad5;
}  // namespace

HouseAdDesk::HouseAdDesk(Engine& engine) : engine_(engine) {
    for (int i = 0; i < kNetworkCount; ++i) fills_[i].Seed(kFillSeed + static_cast<uint64_t>(i));
    due_.reserve(8);
}

void HouseAdDesk::Configure(AdsConfig config) {
    config_ = std::move(config);
    nextBanner_ = nextFullScreen_ = nextSplash_ = 0;
}

const HouseAd* HouseAdDesk::Pick(Format format) {
    // House ads take turns, each kind of slot with its own turn.
    auto next = [&](size_t& turn, auto eligible) -> const HouseAd* {
        const size_t n = config_.houseAds.size();
        for (size_t k = 0; k < n; ++k) {
            const HouseAd& ad = config_.houseAds[(turn + k) % n];
            if (eligible(ad)) {
                turn = (turn + k + 1) % n;
                return &ad;
            }
        }
        return nullptr;
    };
    switch (format) {
        case Format::Banner:
            return next(nextBanner_, [](const HouseAd& a) { return a.banner; });
        case Format::Splash:
            if (const HouseAd* a = next(nextSplash_, [](const HouseAd& a) { return a.splash; }))
                return a;
            [[fallthrough]];
        default:
            return next(nextFullScreen_, [](const HouseAd& a) { return a.fullScreen; });
    }
}

void HouseAdDesk::Request(Network network, Format format, Filled filled, Failed failed,
                          float after) {
    const NetworkBehaviour& b = config_.behaviour(network);
    Answer a;
    a.due = engine_.time().unscaledTime + b.latency + after;
    a.order = order_++;
    // The draw is made for every request, so a run's fills depend only on
    // the order of its requests.
    const bool lucky = fills_[static_cast<int>(network)].Value01() < b.fillRate;
    switch (config_.mode) {
        case AdsMode::Fail:
            a.fill = false;
            a.error = "Network error: the ad server cannot be reached";
            break;
        case AdsMode::NoFill:
            a.fill = false;
            a.error = "No fill";
            break;
        case AdsMode::Serve:
            if (const HouseAd* ad = lucky ? Pick(format) : nullptr) {
                a.fill = true;
                a.ad = *ad;
            } else {
                a.fill = false;
                a.error = lucky ? "No house ad to serve" : "No fill";
            }
            break;
    }
    a.filled = std::move(filled);
    a.failed = std::move(failed);
    Queue(std::move(a));
}

void HouseAdDesk::Post(std::function<void()> event) {
    Answer a;
    a.due = engine_.time().unscaledTime;
    a.order = order_++;
    a.fill = false;
    a.event = std::move(event);
    Queue(std::move(a));
}

void HouseAdDesk::Queue(Answer a) {
    // Answers keep the order of their due times, ties in request order.
    auto at =
        std::upper_bound(pending_.begin(), pending_.end(), a, [](const Answer& x, const Answer& y) {
            return x.due < y.due || (x.due == y.due && x.order < y.order);
        });
    pending_.insert(at, std::move(a));
}

void HouseAdDesk::Deliver() {
    const double now = engine_.time().unscaledTime;
    // Taken off the queue first: a handler may ask for the next ad at once.
    while (!pending_.empty() && pending_.front().due <= now + 1e-9) {
        due_.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    for (Answer& a : due_) {
        if (a.event) {
            a.event();
        } else if (a.fill) {
            if (a.filled) a.filled(a.ad);
        } else if (a.failed) {
            a.failed(a.error);
        }
    }
    due_.clear();
}

Ref<GameObject> HouseAdDesk::ShowBanner(Network network, const HouseAd& ad, BannerSize size,
                                        ScreenPosition position) {
    GameObject& banner = BuildBanner(*this, network, ad, size, position);
    const glm::vec2 px = BannerPixels(size);
    const std::string shape = px.x > 0
                                  ? std::to_string(int(px.x)) + " x " + std::to_string(int(px.y))
                                  : "full width x " + std::to_string(int(px.y));
    log::Info("Ad on screen: " + std::string(NetworkName(network)) + " banner " + shape +
              " at the " + std::string(PositionName(position)) + ": \"" + ad.title + "\"");
    history_.push_back(std::string(NetworkName(network)) + " banner: " + ad.name);
    return banner;
}

void HouseAdDesk::RemoveBanner(Ref<GameObject>& banner) {
    if (GameObject* g = banner.get()) engine_.Destroy(*g);
    banner.Reset();
}

AdSurface* HouseAdDesk::fullScreenAd() const {
    AdSurface* s = fullScreen_.get();
    return s && !s->closed() ? s : nullptr;
}

bool HouseAdDesk::ShowFullScreen(Network network, Format format, const HouseAd& ad,
                                 std::function<void(bool toTheEnd)> closed,
                                 std::function<void()> clicked) {
    if (fullScreenAd()) return false;
    AdSurface& s = BuildFullScreen(*this, network, format, ad);
    s.onClosed = std::move(closed);
    s.onClick = std::move(clicked);
    fullScreen_ = &s;
    const std::string what =
        std::string(NetworkName(network)) + " " + std::string(FormatName(format));
    log::Info("Ad on screen: " + what + " (full screen): \"" + ad.title + "\" - " + ad.text +
              (onScreen_ ? ""
                         : " (closes by itself after " +
                               std::to_string(int(config_.headlessCloseSeconds)) + " s)"));
    history_.push_back(what + ": " + ad.name);
    return true;
}

}  // namespace ss::ads
