#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/combat/aim_target.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/level/game_manager.h"
#include "game/player/aim_assist.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

namespace {
// The shipped interface, as a player finds it.
constexpr const char* kConsentYes = "/Canvas/Dialog/Yes Button";
constexpr const char* kPlay = "/Canvas/Play";
constexpr const char* kStoryOk = "/Canvas/StoryPanel/OkButton";
constexpr const char* kResume = "/Canvas/PausePanel/Resume";
constexpr const char* kWinPanel = "/Canvas/WinPanel";
constexpr const char* kNext = "/Canvas/WinPanel/Next";
constexpr const char* kLosePanel = "/Canvas/LosePanel";
constexpr const char* kFire = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Fire";
constexpr const char* kMissile = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Missile";
constexpr int kLevelButtons = 20;

// A finger is not faster than this between two presses.
constexpr double kPressGap = 0.5;
// The stick's own dead zone on the robot: a push below it does nothing.
constexpr float kStickDeadZone = 0.15f;
// Within this turn of the target the guns' lock-on cone has it.
constexpr float kFireWithin = 10.0f;
// The guns reach 70 m; closing in to this keeps a target well inside.
constexpr float kCloseTo = 45.0f;
// The missile pair reloads in 1 s; the pilot lets it reload a little longer.
constexpr double kMissileEvery = 1.2;

bool Shown(Scene& scene, const char* path) {
    const GameObject* g = scene.Find(path);
    return g && g->activeInHierarchy();
}

// Heading error in degrees from `forward` to `to` about the vertical,
// positive when the target is to the right (the way a positive
// Horizontal turns).
float TurnTo(glm::vec3 forward, glm::vec3 to) {
    const float a = std::atan2(forward.x, forward.z);
    const float b = std::atan2(to.x, to.z);
    float d = glm::degrees(b - a);
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// A stick value the robot turns with: proportional near the target, full
// beyond 25 degrees, past the dead zone so a small correction still turns.
float StickFor(float error) {
    if (std::abs(error) < 1.0f) return 0.0f;
    const float want = std::clamp(std::abs(error) / 25.0f, 0.0f, 1.0f);
    const float raw = kStickDeadZone + (1.0f - kStickDeadZone) * want;
    // Steps of 0.05: a written-down session stays short.
    const float stepped = std::min(1.0f, std::ceil(raw * 20.0f) / 20.0f);
    return error < 0.0f ? -stepped : stepped;
}

int KindOf(const GameObject& g) {
    if (g.GetComponent<EnemyTank>()) return 2;
    if (g.GetComponent<EnemyRobotShooter>()) return 1;
    return 0;
}
}  // namespace

void Autopilot::Decide(Engine& engine, std::vector<PilotTouch>& out) {
    if (outcome_ != Outcome::Playing) return;
    Scene& scene = engine.activeScene();
    if (scene.name() == "GamePlay")
        Play(engine, scene, out);
    else
        Menus(engine, scene, out);
}

void Autopilot::Menus(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    const std::string& name = scene.name();
    if (name == "Consent") {
        PressIfShown(engine, scene, kConsentYes, out);
    } else if (name == "MainMenu") {
        PressIfShown(engine, scene, kPlay, out);
    } else if (name == "LevelSelection") {
        // Ten buttons a page; the arrow turns to the second.
        const int level = std::clamp(levelNumber_, 1, kLevelButtons);
        const std::string page = "/Canvas/Page " + std::to_string((level - 1) / 10 + 1);
        if (Shown(scene, page.c_str()))
            PressIfShown(engine, scene, page + "/Level " + std::to_string(level), out);
        else
            PressIfShown(engine, scene, "/Canvas/Page 1/Right Arrow", out);
    }
}

void Autopilot::ContinueAfterWin() {
    outcome_ = Outcome::Playing;
    pressNext_ = true;
    kills_ = {};
    seen_.clear();
    playStartedAt_ = -1.0;
    secondsPlayed_ = 0.0f;
}

void Autopilot::Play(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    if (pressNext_) {
        if (PressIfShown(engine, scene, kNext, out)) {
            pressNext_ = false;
            awaitingLevel_ = true;
        }
        return;
    }
    if (awaitingLevel_) {
        if (Shown(scene, kWinPanel)) return;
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
        SetAxis("Horizontal", 0.0f, horizontal_, out);
        SetAxis("Vertical", 0.0f, vertical_, out);
        SetHeld(kFire, false, firing_, out);
        return;
    }
    if (Shown(scene, kStoryOk)) {
        if (PressIfShown(engine, scene, kStoryOk, out)) playStartedAt_ = now;
        return;
    }
    if (PressIfShown(engine, scene, kResume, out)) return;
    Fight(engine, scene, out);
}

void Autopilot::Fight(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    GameManager* gm = GameManager::instance;
    GameObject* robot = gm ? gm->activePlayer.get() : nullptr;
    const AimTargets* targets = scene.FindService<AimTargets>();
    if (!robot || !robot->activeInHierarchy() || robot != gm->robotPlayer.get() || !targets) {
        SetAxis("Horizontal", 0.0f, horizontal_, out);
        SetAxis("Vertical", 0.0f, vertical_, out);
        SetHeld(kFire, false, firing_, out);
        return;
    }
    const glm::vec3 at = robot->transform().position();
    glm::vec3 forward = robot->transform().forward();
    forward.y = 0.0f;

    // The nearest live enemy: the one that hurts most and is easiest to hit.
    const AimTarget* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<AimTarget>& ref : targets->targets()) {
        const AimTarget* t = ref.get();
        if (!t || !t->isActiveAndEnabled()) continue;
        glm::vec3 to = t->AimPoint() - at;
        to.y = 0.0f;
        const float d = glm::length(to);
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    if (!best) {
        SetAxis("Horizontal", 0.0f, horizontal_, out);
        SetAxis("Vertical", 0.0f, vertical_, out);
        SetHeld(kFire, false, firing_, out);
        return;
    }
    glm::vec3 to = best->AimPoint() - at;
    to.y = 0.0f;
    const float error = TurnTo(forward, to);
    SetAxis("Horizontal", StickFor(error), horizontal_, out);
    const bool facing = std::abs(error) < kFireWithin;
    SetAxis("Vertical", facing && bestDistance > kCloseTo ? 1.0f : 0.0f, vertical_, out);

    const AimAssist* aim = robot->GetComponent<AimAssist>();
    const bool locked = aim && aim->lockedOn.get();
    SetHeld(kFire, facing || locked, firing_, out);

    // The missile pair for what takes many volleys: robot shooters and tanks.
    const double now = engine.time().time;
    if (missileHeld_) {
        SetHeld(kMissile, false, missileHeld_, out);
    } else if (locked && KindOf(best->gameObject()) != 0 && now - missileAt_ > kMissileEvery &&
               Shown(scene, kMissile)) {
        SetHeld(kMissile, true, missileHeld_, out);
        missileAt_ = now;
    }
}

void Autopilot::CountKills(Scene& scene) {
    // An enemy that was in the aim list and has left it has fallen: the
    // level ends enemies only by killing them.
    const AimTargets* targets = scene.FindService<AimTargets>();
    for (Seen& s : seen_) {
        GameObject* g = s.object.get();
        bool live = false;
        if (g && g->activeInHierarchy() && targets)
            for (const Ref<AimTarget>& ref : targets->targets())
                if (const AimTarget* t = ref.get(); t && &t->gameObject() == g) live = true;
        if (live) continue;
        (s.kind == 2 ? kills_.tanks : s.kind == 1 ? kills_.robots : kills_.soldiers) += 1;
        s.object = nullptr;
    }
    std::erase_if(seen_, [](const Seen& s) { return !s.object.get(); });
    if (!targets) return;
    for (const Ref<AimTarget>& ref : targets->targets()) {
        const AimTarget* t = ref.get();
        if (!t || !t->isActiveAndEnabled()) continue;
        GameObject& g = t->gameObject();
        const bool known = std::any_of(seen_.begin(), seen_.end(),
                                       [&](const Seen& s) { return s.object.get() == &g; });
        if (!known) seen_.push_back({Ref<GameObject>(&g), KindOf(g)});
    }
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
    current = held;
    out.push_back({held ? PilotTouch::Kind::Hold : PilotTouch::Kind::Release, path, 0.0f});
}

}  // namespace ss::game
