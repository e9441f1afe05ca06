// The video-ad network served offline: after initialisation each placement
// loads a house video; a show uses it up and the next one loads at once. A
// placement that fails to load tries again a while later, as the real
// network does on its own.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/ads/video_ads.h"

namespace ss::ads {

namespace {

constexpr float kRetrySeconds = 30.0f;
constexpr std::string_view kRewardedPlacement = "rewardedVideo";

class OfflineVideoAds final : public VideoAdNetwork,
                              public std::enable_shared_from_this<OfflineVideoAds> {
  public:
    explicit OfflineVideoAds(std::weak_ptr<HouseAdDesk> desk) : desk_(std::move(desk)) {}

    void Initialize(std::string_view gameId, bool testMode) override {
        if (initialised_) return;
        initialised_ = true;
        log::Info("VideoAds: initialised for game " + std::string(gameId) +
                  (testMode ? " (test mode)" : ""));
        placements_.clear();
        placements_.push_back(Placement{std::string(kDefaultPlacement), Format::Interstitial});
        placements_.push_back(Placement{std::string(kRewardedPlacement), Format::RewardedVideo});
        for (size_t i = 0; i < placements_.size(); ++i) Load(i, 0.0f);
    }
    bool IsReady() const override { return IsReady(kDefaultPlacement); }
    bool IsReady(std::string_view placement) const override {
        const Placement* p = Find(placement);
        return p && p->ready;
    }
    void Show() override { Show(kDefaultPlacement, {}); }
    void Show(std::string_view placement, VideoShowOptions options) override {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        Placement* p = Find(placement);
        auto fail = [&](const std::string& why) {
            log::Info("VideoAds: placement '" + std::string(placement) + "' not shown: " + why);
            if (options.resultCallback && desk)
                desk->Post([cb = options.resultCallback] { cb(ShowResult::Failed); });
        };
        if (!desk) return;
        if (!p) return fail("no such placement");
        if (!p->ready) return fail("not ready");
        const size_t index = static_cast<size_t>(p - placements_.data());
        auto callback = options.resultCallback;
        auto weak = weak_from_this();
        if (!desk->ShowFullScreen(
                Network::VideoAds, p->format, p->ad, [callback, weak, index](bool toTheEnd) {
                    if (auto self = weak.lock()) self->Load(index, 0.0f);
                    if (callback) callback(toTheEnd ? ShowResult::Finished : ShowResult::Skipped);
                }))
            return fail("another full-screen ad is on screen");
        p->ready = false;
    }

  private:
    struct Placement {
        std::string name;
        Format format;
        bool ready = false;
        bool loading = false;
        HouseAd ad = {};
        Placement(std::string n, Format f) : name(std::move(n)), format(f) {}
    };
    const Placement* Find(std::string_view name) const {
        for (const Placement& p : placements_)
            if (p.name == name) return &p;
        return nullptr;
    }
    Placement* Find(std::string_view name) {
        return const_cast<Placement*>(static_cast<const OfflineVideoAds*>(this)->Find(name));
    }
    void Load(size_t index, float after) {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || placements_[index].loading) return;
        placements_[index].loading = true;
        auto weak = weak_from_this();
        desk->Request(
            Network::VideoAds, placements_[index].format,
            [weak, index](const HouseAd& ad) {
                if (auto self = weak.lock()) {
                    Placement& p = self->placements_[index];
                    p.loading = false;
                    p.ready = true;
                    p.ad = ad;
                }
            },
            [weak, index](const std::string& error) {
                auto self = weak.lock();
                if (!self) return;
                Placement& p = self->placements_[index];
                p.loading = false;
                log::Info("VideoAds: placement '" + p.name + "' failed to load: " + error);
                self->Load(index, kRetrySeconds);
            },
            after);
    }

    std::weak_ptr<HouseAdDesk> desk_;
    bool initialised_ = false;
    std::vector<Placement> placements_;
};

}  // namespace

std::unique_ptr<VideoAdNetwork> MakeOfflineVideoAds(std::weak_ptr<HouseAdDesk> desk) {
    // Shared ownership inside, so its pending answers can tell it has gone;
    // the unique handle owns that one share.
    struct Holder final : VideoAdNetwork {
        std::shared_ptr<OfflineVideoAds> v;
        void Initialize(std::string_view g, bool t) override { v->Initialize(g, t); }
        bool IsReady() const override { return v->IsReady(); }
        bool IsReady(std::string_view p) const override { return v->IsReady(p); }
        void Show() override { v->Show(); }
        void Show(std::string_view p, VideoShowOptions o) override { v->Show(p, std::move(o)); }
    };
    auto h = std::make_unique<Holder>();
    h->v = std::make_shared<OfflineVideoAds>(std::move(desk));
    return h;
}

}  // namespace ss::ads
