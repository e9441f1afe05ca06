#include "game/menus/scroller_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/saved_progress.h"

namespace ss::game {

namespace {

// The x of where an interface object is on its canvas.
float CanvasX(const GameObject& g) {
    const RectTransform* box = g.GetComponent<RectTransform>();
    return box ? box->CanvasPivot().x : 0.0f;
}

float AnchoredX(const Button* b) {
    const RectTransform* box = b ? b->gameObject().GetComponent<RectTransform>() : nullptr;
    return box ? box->anchoredPosition.x : 0.0f;
}

}  // namespace

void ScrollerHandler::Reflect(TypeBuilder<ScrollerHandler>& t) {
    t.Field("panel", &ScrollerHandler::panel)
        .Required()
        .Field("btn", &ScrollerHandler::btn)
        .Required()
        .Field("locks", &ScrollerHandler::locks)
        .Field("centre", &ScrollerHandler::centre)
        .Required()
        .State("distance", &ScrollerHandler::distance)
        .State("dragging", &ScrollerHandler::dragging)
        .State("btnDistance", &ScrollerHandler::btnDistance)
        .State("minButtonNum", &ScrollerHandler::minButtonNum)
        .Field("Dot", &ScrollerHandler::Dot)
        .Field("AllDots", &ScrollerHandler::AllDots)
        .State("unlockedLevels", &ScrollerHandler::unlockedLevels)
        .ContentCheck(&ScrollerHandler::CheckContent)
        .Op("StartDrag", &ScrollerHandler::StartDrag)
        .Op("EndDrag", &ScrollerHandler::EndDrag)
        .Op("CheckLockedLevels", &ScrollerHandler::CheckLockedLevels)
        .Op("LerpToBtn", &ScrollerHandler::LerpToBtn);
}

std::string ScrollerHandler::CheckContent(const ScrollerHandler& s) {
    // The spacing is measured between the first two buttons.
    if (s.btn.size() < 2)
        return "btn needs at least 2 buttons, has " + std::to_string(s.btn.size());
    for (size_t i = 0; i < s.btn.size(); ++i)
        if (const Button* b = s.btn[i].get(); b && !b->gameObject().GetComponent<RectTransform>())
            return "btn element " + std::to_string(i) + " (" + b->gameObject().Path() +
                   ") has no RectTransform";
    if (!s.locks.empty() && s.locks.size() != s.btn.size())
        return "locks has " + std::to_string(s.locks.size()) + " marks for " +
               std::to_string(s.btn.size()) + " buttons (one per button)";
    return {};
}

void ScrollerHandler::Start() {
    // The glide runs on frame time, which is 0 while the game is paused.
    time().timeScale = 1.0f;
    distance.assign(btn.size(), 0.0f);
    btnDistance = static_cast<int>(std::fabs(AnchoredX(btn[1].get()) - AnchoredX(btn[0].get())));
    unlockedLevels = engine().store().GetInt(progress::kUnlocked);
    CheckLockedLevels();
}

void ScrollerHandler::Update() {
    const RectTransform* marker = centre.get();
    if (!marker || distance.size() != btn.size()) return;
    const float centreX = marker->CanvasPivot().x;
    for (size_t i = 0; i < btn.size(); ++i) {
        const Button* b = btn[i].get();
        distance[i] = b ? std::fabs(centreX - CanvasX(b->gameObject())) : INFINITY;
    }
    const float nearest = *std::min_element(distance.begin(), distance.end());
    // On a tie the last of the nearest buttons wins.
    for (size_t i = 0; i < distance.size(); ++i)
        if (distance[i] == nearest) minButtonNum = static_cast<int>(i);
    if (!dragging) LerpToBtn(-minButtonNum * btnDistance);
}

void ScrollerHandler::StartDrag() {
    dragging = true;
}

void ScrollerHandler::EndDrag() {
    dragging = false;
}

void ScrollerHandler::CheckLockedLevels() {
    // Marks 0..unlockedLevels keep their content state; every later one shows
    // (a negative value, from a store filled by other means, shows them all).
    // The buttons stay interactable: the locks are marks only.
    const int count = static_cast<int>(locks.size());
    for (int i = std::max(unlockedLevels, -1); i < count - 1; ++i)
        if (GameObject* mark = locks[i + 1].get()) mark->SetActive(true);
}

void ScrollerHandler::LerpToBtn(int position) {
    RectTransform* strip = panel.get();
    if (!strip) return;
    const float x = strip->anchoredPosition.x;
    const float t = std::clamp(time().deltaTime * 5.0f, 0.0f, 1.0f);
    const float target = static_cast<float>(position);
    // t of 1 lands exactly, whatever rounding x + (target - x) would give.
    const float next = t >= 1.0f ? target : x + (target - x) * t;
    strip->anchoredPosition = {next, strip->anchoredPosition.y};
}

}  // namespace ss::game
