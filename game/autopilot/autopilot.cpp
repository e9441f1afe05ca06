#include "game/autopilot/autopilot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/nav/nav_query.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/autopilot/pilot_controls.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

using namespace pilot;

namespace {
// Seconds a full-screen ad is looked at before its close button.
constexpr double kAdLook = 1.5;
// A finger is not faster than this between two presses.
constexpr double kPressGap = 0.5;
}  // namespace

Autopilot::Autopilot(int levelNumber, SkillProfile skill)
    : levelNumber_(levelNumber), skill_(skill) {}
Autopilot::~Autopilot() = default;

void Autopilot::Decide(Engine& engine, std::vector<PilotTouch>& out) {
    engine_ = &engine;
    if (outcome_ != Outcome::Playing) return;
    // A full-screen ad covers the game: closed after a look, as a player would.
    Scene& kept = engine.persistentScene();
    if (Shown(kept, kAdClose)) {
        const double now = engine.time().unscaledTime;
        if (adSince_ < 0.0) adSince_ = now;
        if (now - adSince_ >= kAdLook) PressIfShown(engine, kept, kAdClose, out);
        return;
    }
    adSince_ = -1.0;
    Scene& scene = engine.activeScene();
    if (scene.name() == "GamePlay")
        Play(engine, scene, out);
    else
        Menus(engine, scene, out);
}

void Autopilot::Continue() {
    if (outcome_ == Outcome::Playing) return;
    pressNext_ = outcome_ == Outcome::Won ? kNext : kRestart;
    outcome_ = Outcome::Playing;
    kills_ = {};
    seen_.clear();
    Forget();
    playStartedAt_ = -1.0;
    secondsPlayed_ = 0.0f;
}

void Autopilot::Play(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    if (!pressNext_.empty()) {
        if (PressIfShown(engine, scene, pressNext_, out)) {
            pressNext_.clear();
            awaitingLevel_ = true;
        }
        return;
    }
    if (awaitingLevel_) {
        if (Shown(scene, kWinPanel) || Shown(scene, kLosePanel)) return;
        awaitingLevel_ = false;
    }
    const double now = engine.time().time;
    if (GameManager* gm = GameManager::instance) {
        levelPlayed_ = gm->levelNo + 1;
        health_ = gm->playerHealth;
    }
    if (UIManager* ui = UIManager::instance) points_ = ui->currentPoints;
    if (playStartedAt_ >= 0.0) secondsPlayed_ = static_cast<float>(now - playStartedAt_);
    CountKills(scene);

    const bool won = Shown(scene, kWinPanel);
    if (won || Shown(scene, kLosePanel)) {
        outcome_ = won ? Outcome::Won : Outcome::Lost;
        Idle(out);
        return;
    }
    if (Shown(scene, kStoryOk)) {
        if (PressIfShown(engine, scene, kStoryOk, out)) {
            playStartedAt_ = now;
            // The game clock may start again with the level.
            carRestUntil_ = -1.0;
            Forget();
        }
        return;
    }
    if (PressIfShown(engine, scene, kResume, out)) return;
    Fight(engine, scene, out);
}

void Autopilot::LetGo(std::vector<PilotTouch>& out) {
    Idle(out);
    StopDriving(out);
    LetGoOfBeast(out);
}

void Autopilot::Idle(std::vector<PilotTouch>& out) {
    SetAxis("Horizontal", 0.0f, horizontal_, out);
    SetAxis("Vertical", 0.0f, vertical_, out);
    SetHeld(kFire, false, firing_, out);
    if (missileHeld_) SetHeld(kMissile, false, missileHeld_, out);
}

bool Autopilot::PressIfShown(Engine& engine, Scene& scene, const std::string& path,
                             std::vector<PilotTouch>& out) {
    const double now = engine.time().unscaledTime;
    if (lastPressAt_ >= 0.0 && now - lastPressAt_ < kPressGap) return false;
    const GameObject* g = scene.Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    if (const Button* b = g->GetComponent<Button>(); b && !b->interactable) return false;
    out.push_back({PilotTouch::Kind::Press, path, 0.0f});
    lastPressAt_ = now;
    return true;
}

void Autopilot::SetAxis(const char* name, float value, float& current,
                        std::vector<PilotTouch>& out) {
    if (value == current) return;
    current = value;
    out.push_back({PilotTouch::Kind::Axis, name, value});
}

void Autopilot::SetHeld(const std::string& path, bool held, bool& current,
                        std::vector<PilotTouch>& out) {
    if (held == current) return;
    // A control that went away (the robot's buttons when it falls) takes no
    // touch: a finger lifted from it touches nothing, one put down waits.
    if (engine_ && !Shown(engine_->activeScene(), path.c_str())) {
        if (!held) current = false;
        return;
    }
    current = held;
    out.push_back({held ? PilotTouch::Kind::Hold : PilotTouch::Kind::Release, path, 0.0f});
}

}  // namespace ss::game
