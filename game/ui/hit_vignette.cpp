#include "game/ui/hit_vignette.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_manager.h"

namespace ss::game {

namespace {

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// The camera the player looks through: the drive camera while the car is
// driven, else the main camera.
const Transform* ViewOf(const GameManager& gm) {
    if (const GameObject* drive = gm.driveCamera.get(); drive && drive->activeInHierarchy())
        return &drive->transform();
    if (const GameObject* main = gm.mainCamera.get()) return &main->transform();
    return nullptr;
}

}  // namespace

glm::vec2 HitDirectionOnScreen(glm::vec3 origin, glm::vec3 viewForward, glm::vec3 viewRight,
                               glm::vec3 source) {
    const glm::vec3 d = Flat(source - origin);
    glm::vec3 f = Flat(viewForward), r = Flat(viewRight);
    const float fl = std::sqrt(f.x * f.x + f.z * f.z), rl = std::sqrt(r.x * r.x + r.z * r.z);
    if (fl < 1e-6f || rl < 1e-6f) return {0.0f, 1.0f};
    f /= fl;
    r /= rl;
    const glm::vec2 s{d.x * r.x + d.z * r.z, d.x * f.x + d.z * f.z};
    const float len = std::sqrt(s.x * s.x + s.y * s.y);
    if (len < 1e-4f) return {0.0f, 1.0f};
    return s / len;
}

EdgeMark MarkOnEdge(glm::vec2 direction, glm::vec2 halfSize) {
    const float ax = std::abs(direction.x), ay = std::abs(direction.y);
    EdgeMark m;
    // The ray leaves across a side edge when it reaches that edge's x before
    // the top or bottom edge's y.
    if (ax * halfSize.y > ay * halfSize.x) {
        const float t = halfSize.x / ax;
        m.position = direction * t;
        m.edge = direction.x > 0 ? ScreenEdge::Right : ScreenEdge::Left;
    } else if (ay > 0.0f) {
        const float t = halfSize.y / ay;
        m.position = direction * t;
        m.edge = direction.y > 0 ? ScreenEdge::Top : ScreenEdge::Bottom;
    }
    return m;
}

void HitVignette::Reflect(ss::TypeBuilder<HitVignette>& t) {
    t.Field("glow", &HitVignette::glow)
        .Required()
        .Field("marker", &HitVignette::marker)
        .Required()
        .Field("markerImage", &HitVignette::markerImage)
        .Required()
        .Field("markerSprites", &HitVignette::markerSprites)
        .Field("edgeInset", &HitVignette::edgeInset)
        .Field("fadeTime", &HitVignette::fadeTime)
        .Field("restShare", &HitVignette::restShare)
        .Field("markerRestShare", &HitVignette::markerRestShare)
        .Property("markerShown", &HitVignette::markerShown);
}

void HitVignette::OnEnable() {
    if (!coloursTaken_) {
        // The content's colours are the look at the moment of the hit.
        if (const ss::Image* g = glow.get()) glowColour_ = g->color;
        if (const ss::Image* m = markerImage.get()) markerColour_ = m->color;
        coloursTaken_ = true;
    }
    TakeLatestHit();
    PlaceMarker();
}

void HitVignette::LateUpdate() {
    const GameManager* gm = GameManager::instance;
    if (gm && gm->lastHit().count != seenHits_) TakeLatestHit();
    age_ += time().deltaTime;
    const float fade = fadeTime > 0.0f ? std::clamp(age_ / fadeTime, 0.0f, 1.0f) : 1.0f;
    const float share = 1.0f - (1.0f - restShare) * fade;
    // The marker fades less than the glow: it is what the player reads.
    const float markerShare = 1.0f - (1.0f - markerRestShare) * fade;
    if (ss::Image* g = glow.get())
        g->color = {glowColour_.r, glowColour_.g, glowColour_.b, glowColour_.a * share};
    if (ss::Image* m = markerImage.get())
        m->color = {markerColour_.r, markerColour_.g, markerColour_.b,
                    markerColour_.a * markerShare};
    PlaceMarker();
}

void HitVignette::TakeLatestHit() {
    age_ = 0.0f;
    const GameManager* gm = GameManager::instance;
    if (!gm) {
        markerShown_ = false;
        return;
    }
    seenHits_ = gm->lastHit().count;
    markerShown_ = gm->lastHit().hasSource;
    source_ = gm->lastHit().from;
}

void HitVignette::PlaceMarker() {
    ss::RectTransform* box = marker.get();
    if (!box) return;
    const GameManager* gm = GameManager::instance;
    const Transform* view = gm ? ViewOf(*gm) : nullptr;
    const bool shown = markerShown_ && view;
    if (box->gameObject().activeSelf() != shown) box->gameObject().SetActive(shown);
    if (!shown) return;
    // Seen from the player, so a shooter between the camera and the robot
    // reads as behind, where it is.
    const GameObject* player = gm->activePlayer.get();
    const glm::vec3 origin = player ? player->transform().position() : view->position();
    direction_ = HitDirectionOnScreen(origin, view->forward(), view->right(), source_);

    const ss::RectTransform* frame = gameObject().GetComponent<ss::RectTransform>();
    const glm::vec2 half = frame ? frame->size() * 0.5f : glm::vec2(640.0f, 360.0f);
    const glm::vec2 inner{std::max(half.x - edgeInset, 0.0f), std::max(half.y - edgeInset, 0.0f)};
    const EdgeMark mark = MarkOnEdge(direction_, inner);
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->anchoredPosition = mark.position;
    const auto edge = static_cast<size_t>(mark.edge);
    if (ss::Image* img = markerImage.get();
        img && edge < markerSprites.size() && img->sprite != markerSprites[edge])
        img->sprite = markerSprites[edge];
}

}  // namespace ss::game
