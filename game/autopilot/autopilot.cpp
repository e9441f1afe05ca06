#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/combat/aim_target.h"
#include "game/combat/car_damage_new.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/zombie_ai.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/timer.h"
#include "game/player/aim_assist.h"
#include "game/player/tiger_controller.h"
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
constexpr const char* kRestart = "/Canvas/LosePanel/Restart";
constexpr const char* kLosePanel = "/Canvas/LosePanel";
constexpr const char* kFire = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Fire";
constexpr const char* kMissile = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Missile";
constexpr const char* kStomp = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Stomp";
constexpr const char* kAdClose = "/FullScreenAd/Card/Close";
constexpr const char* kToCar = "/Canvas/ControlCanvas/TransformButtons/ToCar";
constexpr const char* kToRobot = "/DriveCanvas/ToRobot";
constexpr const char* kGas = "/DriveCanvas/Gas";
constexpr const char* kSteerLeft = "/DriveCanvas/Left";
constexpr const char* kSteerRight = "/DriveCanvas/Right";
constexpr const char* kCrouch = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Crouching";
constexpr const char* kKick = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Kick";
constexpr const char* kWhack = "/Canvas/ControlCanvas/PlayerControls/RobotControls/Whack";
constexpr const char* kToBeast = "/Canvas/ControlCanvas/TransformButtons/ToBeast";
constexpr const char* kTiger = "/Canvas/ControlCanvas/PlayerControls/TigerControls/";
constexpr const char* kCroc = "/Canvas/ControlCanvas/PlayerControls/CrocControls/";
constexpr float kKickWithin = 7.0f;
// The beast: for a crowd of this many within this reach, at most this long
// a spell and not again within the rest after one; back to the robot when
// its target is farther than this.
// Up close both beasts lose health faster than the robot, whose stomp ends
// a crowd at once: a spell ends once it has cost this much.
constexpr float kBeastHitLimit = 8.0f;
constexpr int kBeastCrowd = 2;
constexpr float kBeastNear = 30.0f;
constexpr double kBeastSpell = 10.0;
constexpr double kBeastRest = 15.0;
constexpr float kBeastLeaveBeyond = 45.0f;
// Its blows are given up close: not with less health than this.
constexpr float kBeastHealth = 50.0f;
// It runs at what is farther than this, roughly ahead; turns with the stick
// full beyond this error; fires within this one; strikes within these.
constexpr float kBeastCloseIn = 6.0f;
constexpr float kBeastWalkWithin = 20.0f;
constexpr float kBeastFullTurn = 20.0f;
constexpr float kBeastAim = 5.0f;
constexpr float kBeastBlowWithin = 20.0f;
constexpr float kTigerPawWithin = 5.0f;
constexpr float kSweepWithin = 5.5f;
constexpr float kChargeWithin = 2.5f;
constexpr float kFlameWithin = 6.0f;
// Where a hatchback's body is, over its root.
constexpr float kCarBodyHeight = 0.8f;
constexpr int kLevelButtons = 20;
// The car for a target farther than this; out of it within this.
constexpr float kDriveBeyond = 130.0f;
constexpr float kLeaveCarWithin = 80.0f;
constexpr double kLongestDrive = 25.0;
constexpr double kCarStuckFor = 2.5;
// Steering: held while the way is this far off; gas while within this.
constexpr float kSteerWithin = 6.0f;
constexpr float kGasWithin = 60.0f;
// Seconds a full-screen ad is looked at before its close button.
constexpr double kAdLook = 1.5;

// A finger is not faster than this between two presses.
constexpr double kPressGap = 0.5;
// The stick's own dead zone on the robot: a push below it does nothing.
constexpr float kStickDeadZone = 0.15f;
// Within this turn of the target the guns' lock-on cone has it.
constexpr float kFireWithin = 10.0f;
// A stomp's area is 20 m round the robot.
constexpr float kStompWithin = 17.0f;
constexpr int kSoldierLookEvery = 15;  // frames
// The guns' height above the robot's feet, where its shots start.
constexpr float kGunHeight = 2.8f;
constexpr double kPathEvery = 0.5;  // game seconds
// A soldier this near for this long is touched without being crushed.
constexpr float kTouching = 3.0f;
constexpr double kTouchFor = 0.8;
constexpr double kBackOff = 0.7;
// The missile pair reloads in 1 s; the pilot lets it reload a little longer.
constexpr double kMissileEvery = 1.2;
// Backing away waits until the robot faces within this of what it backs from.
constexpr float kRetreatFacing = 45.0f;

bool Shown(Scene& scene, const char* path) {
    const GameObject* g = scene.Find(path);
    return g && g->activeInHierarchy();
}

// Showing and taking presses (a move's button is not while it refills).
bool Ready(Scene& scene, const char* path) {
    const GameObject* g = scene.Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    const Button* b = g->GetComponent<Button>();
    return !b || b->interactable;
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

FoeKind KindOf(const GameObject& g) {
    if (g.GetComponent<EnemyTank>()) return FoeKind::Tank;
    if (g.GetComponent<EnemyRobotShooter>()) return FoeKind::RobotShooter;
    if (g.GetComponent<ZombieAI>()) return FoeKind::Zombie;
    return FoeKind::Soldier;
}

// What the robot's guns hurt (a soldier falls only to its body, a traffic
// car's body sits under their line).
bool Shootable(FoeKind kind) {
    return kind == FoeKind::RobotShooter || kind == FoeKind::Tank || kind == FoeKind::Zombie;
}

// What a stomp's 20 m reach ends: robot shooters, tanks and hatchbacks.
bool Stompable(FoeKind kind) {
    return kind == FoeKind::RobotShooter || kind == FoeKind::Tank || kind == FoeKind::TrafficCar;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z));
}
}  // namespace

Autopilot::Autopilot(int levelNumber) : levelNumber_(levelNumber) {}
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

void Autopilot::Continue() {
    if (outcome_ == Outcome::Playing) return;
    pressNext_ = outcome_ == Outcome::Won ? kNext : kRestart;
    outcome_ = Outcome::Playing;
    kills_ = {};
    seen_.clear();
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
        if (PressIfShown(engine, scene, kStoryOk, out)) playStartedAt_ = now;
        return;
    }
    if (PressIfShown(engine, scene, kResume, out)) return;
    Fight(engine, scene, out);
}

void Autopilot::Fight(Engine& engine, Scene& scene, std::vector<PilotTouch>& out) {
    GameManager* gm = GameManager::instance;
    GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    // During a transformation nothing answers a touch.
    if (!gm || !form || !form->activeInHierarchy() || gm->isTransforming) {
        Idle(out);
        return;
    }
    if (form == gm->carPlayer.get()) {
        Drive(engine, scene, *form, out);
        return;
    }
    if (form == gm->crocPlayer.get()) {
        Beast(engine, scene, *form, out);
        return;
    }
    if (form != gm->robotPlayer.get()) {
        Idle(out);
        return;
    }
    GameObject* robot = form;
    const glm::vec3 at = robot->transform().position();
    glm::vec3 forward = robot->transform().forward();
    forward.y = 0.0f;
    const Foe* foe = Choose(scene, *robot, gm->playerHealth);
    if (!foe) {
        Idle(out);
        return;
    }
    const double now = engine.time().time;
    glm::vec3 to = foe->position - at;
    to.y = 0.0f;
    const float distance = glm::length(to);
    // A long way to the nearest enemy and none about: the car crosses the
    // district faster than the robot walks it.
    if (distance > kDriveBeyond && Shown(scene, kToCar)) {
        Idle(out);
        if (!firing_ && !missileHeld_ && PressIfShown(engine, scene, kToCar, out)) {
            drivingSince_ = now;
            lastCarPosition_ = at;
            stuckSince_ = -1.0;
        }
        return;
    }
    // A crowd up close while the stomp refills: the beast.
    if (now - beastAt_ > kBeastRest && gm->playerHealth >= kBeastHealth && BeastSuits(scene, at)) {
        Idle(out);
        if (!firing_ && !missileHeld_ && PressIfShown(engine, scene, kToBeast, out))
            beastSince_ = -1.0;
        return;
    }
    const Band band = BandFor(foe->kind, gm->playerHealth);

    // Far off: walk the navigation mesh's path toward it, facing the next
    // corner; within its band: face it; too near: back off, still facing it.
    glm::vec3 face = to;
    float walk = 0.0f;
    // Low on health within a robot shooter's reach: back straight away from
    // it, facing it, so the guns stay on it while it chases.
    const Foe* threat = Retreat(scene, at);
    if (threat) {
        face = threat->position - at;
        face.y = 0.0f;
        walk = -1.0f;
    } else if (distance > band.farthest || !foe->inSight) {
        // A target behind a building cannot be shot from here: walk on.
        face = Toward(scene, at, foe->position, now) - at;
        face.y = 0.0f;
        walk = 1.0f;
    } else if (distance < band.nearest) {
        walk = -1.0f;
    }
    // A soldier already touching the robot is crushed only by a new touch:
    // step back and walk into it again.
    if (!threat && foe->kind == FoeKind::Soldier && distance < kTouching) {
        if (touchingSince_ < 0.0) touchingSince_ = now;
        if (now - touchingSince_ > kTouchFor) backOffUntil_ = now + kBackOff;
    } else {
        touchingSince_ = -1.0;
    }
    if (!threat && now < backOffUntil_) {
        face = to;
        walk = -1.0f;
        touchingSince_ = -1.0;
    }
    const float error = TurnTo(forward, face);
    SetAxis("Horizontal", StickFor(error), horizontal_, out);
    // A walk forward waits until the robot roughly faces its way; a retreat
    // until it roughly faces what it backs away from.
    if (walk > 0.0f && std::abs(error) > 30.0f) walk = 0.0f;
    if (threat && std::abs(error) > kRetreatFacing) walk = 0.0f;
    SetAxis("Vertical", walk, vertical_, out);

    const AimAssist* aim = robot->GetComponent<AimAssist>();
    const bool locked = aim && aim->lockedOn.get();
    const bool facing = std::abs(TurnTo(forward, to)) < kFireWithin;
    // The guns fire at whatever they have locked on; unlocked, only at what
    // their level line meets.
    SetHeld(kFire, foe->inSight && (locked || (facing && Shootable(foe->kind))), firing_, out);

    // The missile pair for what takes many volleys: robot shooters and tanks.
    const bool armoured = foe->kind == FoeKind::RobotShooter || foe->kind == FoeKind::Tank;
    if (missileHeld_) {
        SetHeld(kMissile, false, missileHeld_, out);
    } else if (locked && foe->inSight && armoured && now - missileAt_ > kMissileEvery &&
               Shown(scene, kMissile)) {
        SetHeld(kMissile, true, missileHeld_, out);
        missileAt_ = now;
    }
    // Its moves as its powers allow: the stomp (and the crouch, once
    // unlocked) ends every robot shooter, tank and hatchback within 20 m;
    // the kick and the whack strike what stands right in front.
    const bool stompable = std::any_of(foes_.begin(), foes_.end(), [&](const Foe& f) {
        return Stompable(f.kind) && GroundDistance(f.position, at) < kStompWithin;
    });
    if (stompable && !PressIfShown(engine, scene, kStomp, out))
        PressIfShown(engine, scene, kCrouch, out);
    if (distance < kKickWithin && facing && !PressIfShown(engine, scene, kKick, out))
        PressIfShown(engine, scene, kWhack, out);
}

bool Autopilot::BeastSuits(Scene& scene, glm::vec3 at) const {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->crocPlayer.get() || !Ready(scene, kToBeast)) return false;
    // What a stomp would end now is left to it; the beast is for the rest:
    // zombies, and what stands beyond the stomp's reach or comes while it
    // refills.
    const bool stompReady = Ready(scene, kStomp);
    int near = 0;
    for (const Foe& f : foes_) {
        if (f.kind == FoeKind::Soldier || f.kind == FoeKind::TrafficCar) continue;
        const float d = GroundDistance(f.position, at);
        if (d < kBeastNear && !(stompReady && Stompable(f.kind) && d < kStompWithin)) ++near;
    }
    return near >= kBeastCrowd;
}

void Autopilot::Beast(Engine& engine, Scene& scene, GameObject& beast,
                      std::vector<PilotTouch>& out) {
    const double now = engine.time().time;
    if (beastSince_ < 0.0) {
        beastSince_ = now;
        beastHealth_ = GameManager::instance ? GameManager::instance->playerHealth : 0.0f;
    }
    tiger_ = beast.GetComponent<TigerController>() != nullptr;
    const std::string set = tiger_ ? kTiger : kCroc;
    GameManager* gm = GameManager::instance;
    const float health = gm ? gm->playerHealth : 0.0f;
    const glm::vec3 at = beast.transform().position();
    const Foe* foe = Choose(scene, beast, health, true);
    const float distance = foe ? GroundDistance(foe->position, at) : 0.0f;
    if (!foe || distance > kBeastLeaveBeyond || now - beastSince_ > kBeastSpell ||
        health < kBeastHealth || health < beastHealth_ - kBeastHitLimit) {
        // Nothing near, long enough or too costly: the robot again.
        LetGoOfBeast(out);
        if (!beastFire_ && !beastMissile_ && PressIfShown(engine, scene, kToBeast, out)) {
            beastSince_ = -1.0;
            beastAt_ = now;
        }
        return;
    }
    glm::vec3 forward = beast.transform().forward();
    forward.y = 0.0f;
    glm::vec3 to = foe->position - at;
    to.y = 0.0f;
    // Far or hidden: the mesh's way there; near: straight at it.
    glm::vec3 face = to;
    if (distance > kBeastCloseIn * 2.0f || !foe->inSight) {
        face = Toward(scene, at, foe->position, now) - at;
        face.y = 0.0f;
    }
    const float error = TurnTo(forward, face);
    // The beast turns slowly and has no dead zone: the stick in proportion.
    const float turn =
        std::clamp(std::round(error / kBeastFullTurn * 20.0f) / 20.0f, -1.0f, 1.0f) + 0.0f;
    SetAxis("Horizontal", turn, horizontal_, out);
    const bool onWay = std::abs(error) < kBeastWalkWithin;
    SetAxis("Vertical", onWay && distance > kBeastCloseIn ? 1.0f : 0.0f, vertical_, out);

    const float aimError = std::abs(TurnTo(forward, to));
    const bool aimed = foe->inSight && aimError < kBeastAim;
    SetHeld(set + "Fire", aimed, beastFire_, out);
    // The croc's missiles come as a pair a second while held; the tiger's
    // missile button would end its bullet stream.
    if (!tiger_)
        SetHeld(set + "Missile", aimed && foe->kind != FoeKind::Zombie, beastMissile_, out);
    const bool ahead = aimError < kBeastBlowWithin;
    if (tiger_) {
        if (ahead && distance < kTigerPawWithin) PressIfShown(engine, scene, set + "Right", out);
    } else {
        int ring = 0;
        for (const Foe& f : foes_)
            if (f.kind != FoeKind::Soldier && GroundDistance(f.position, at) < kSweepWithin) ++ring;
        if (ring > 0 && PressIfShown(engine, scene, set + "Sweep", out)) return;
        if (ahead && distance < kChargeWithin && PressIfShown(engine, scene, set + "Charge", out))
            return;
        if (ahead && distance < kFlameWithin) PressIfShown(engine, scene, set + "Flame", out);
    }
}

void Autopilot::LetGoOfBeast(std::vector<PilotTouch>& out) {
    const std::string set = tiger_ ? kTiger : kCroc;
    SetAxis("Horizontal", 0.0f, horizontal_, out);
    SetAxis("Vertical", 0.0f, vertical_, out);
    SetHeld(set + "Fire", false, beastFire_, out);
    SetHeld(set + "Missile", false, beastMissile_, out);
}

bool Autopilot::InSight(Scene& scene, const GameObject& robot, glm::vec3 point,
                        const GameObject& foe) {
    PhysicsService* physics = scene.FindService<PhysicsService>();
    if (!physics) return true;
    const glm::vec3 from = robot.transform().position() + glm::vec3(0.0f, kGunHeight, 0.0f);
    const glm::vec3 line = point - from;
    const float length = glm::length(line);
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!physics->Raycast(from, line / length, length, hit, false, robot.GetComponent<Rigidbody>()))
        return true;
    // What the ray meets first is the foe itself (or a part of it).
    for (const Transform* t = &hit.collider->gameObject().transform(); t; t = t->parent())
        if (&t->gameObject() == &foe) return true;
    return hit.distance > length - 1.0f;
}

const Autopilot::Foe* Autopilot::Choose(Scene& scene, const GameObject& form, float health,
                                        bool beast) {
    const glm::vec3 at = form.transform().position();
    foes_.clear();
    if (const AimTargets* targets = scene.FindService<AimTargets>())
        for (const Ref<AimTarget>& ref : targets->targets())
            if (AimTarget* t = ref.get(); t && t->isActiveAndEnabled())
                foes_.push_back({t->AimPoint(), KindOf(t->gameObject()),
                                 InSight(scene, form, t->AimPoint(), t->gameObject()),
                                 &t->gameObject()});
    // Soldiers and traffic cars carry no aim point; they are looked up among
    // the scene's objects a few times a second, not every frame.
    if (soldiersAt_ < 0 || ++soldiersAt_ >= kSoldierLookEvery) {
        soldiersAt_ = 0;
        soldiers_.clear();
        traffic_.clear();
        scene.ForEachObject([&](GameObject& g) {
            if (!g.activeInHierarchy()) return;
            if (const EnemyFireGrounded* s = g.GetComponent<EnemyFireGrounded>(); s && !s->dead())
                soldiers_.emplace_back(&g);
            else if (const CarDamageNew* c = g.GetComponent<CarDamageNew>(); c && !c->dead)
                traffic_.emplace_back(&g);
        });
    }
    for (Ref<GameObject>& ref : soldiers_) {
        GameObject* g = ref.get();
        const EnemyFireGrounded* s = g ? g->GetComponent<EnemyFireGrounded>() : nullptr;
        if (s && s->dead()) {
            // Seen alive at the last look, dead now: a kill.
            kills_.soldiers += 1;
            ref = nullptr;
        } else if (s && g->activeInHierarchy()) {
            foes_.push_back({g->transform().position(), FoeKind::Soldier, true, g});
        }
    }
    // A hatchback falls to a stomp (and to the beasts' shots and blows); the
    // older saloon only to missiles and rams, which the pilot does not aim.
    for (const Ref<GameObject>& ref : traffic_) {
        GameObject* g = ref.get();
        const CarDamageNew* c = g ? g->GetComponent<CarDamageNew>() : nullptr;
        if (!c || c->dead || !g->activeInHierarchy()) continue;
        const glm::vec3 body = g->transform().position() + glm::vec3(0.0f, kCarBodyHeight, 0.0f);
        if (GroundDistance(body, at) > kTrafficWithin) continue;
        foes_.push_back({body, FoeKind::TrafficCar, InSight(scene, form, body, *g), g});
    }
    candidates_.clear();
    for (const Foe& f : foes_)
        candidates_.push_back({GroundDistance(f.position, at), f.kind, f.inSight,
                               f.object == target_.get(), beast && f.kind == FoeKind::Soldier});
    int pointsShort = 1 << 20;
    if (GameManager* gm = GameManager::instance)
        if (const LevelStats* stats = gm->levelStats.get())
            pointsShort = stats->pointsToWin - points_;
    const int i = ChooseTarget(candidates_, health, pointsShort);
    const Foe* best = i < 0 ? nullptr : &foes_[static_cast<size_t>(i)];
    target_ = best ? best->object : nullptr;
    return best;
}

Autopilot::Band Autopilot::BandFor(FoeKind kind, float health) {
    // The guns reach 70 m and a tank fires within 60: it is fought from
    // beyond its reach. A robot shooter takes no damage until it has found
    // the robot, within 40 m, and shoots within 30: it is fought from just
    // inside the one, and low on health from just outside the other.
    // A zombie bites only what it touches: shot on its way in, backed away
    // from. A hatchback is stomped from well inside the stomp's reach.
    if (kind == FoeKind::Tank) return {61.0f, 68.0f};
    if (kind == FoeKind::RobotShooter) return {health < kLowHealth ? 31.0f : 18.0f, 37.0f};
    if (kind == FoeKind::Zombie) return {12.0f, 40.0f};
    if (kind == FoeKind::TrafficCar) return {0.0f, 12.0f};
    return {0.0f, 0.0f};  // a soldier: walk into it
}

const Autopilot::Foe* Autopilot::Retreat(Scene& scene, glm::vec3 at) {
    const GameManager* gm = GameManager::instance;
    const Timer* timer = gm ? gm->timerRef.get() : nullptr;
    // What a ready stomp would end is no reason to leave: the stomp ends it.
    const bool stompReady = Ready(scene, kStomp);
    threats_.clear();
    for (const Foe& f : foes_) {
        const float d = GroundDistance(f.position, at);
        threats_.push_back({d, f.kind, stompReady && Stompable(f.kind) && d < kStompWithin});
    }
    const int i =
        gm && timer ? RetreatFrom(gm->playerHealth, threats_, timer->timeLeft, retreating_) : -1;
    retreating_ = i >= 0;
    return retreating_ ? &foes_[static_cast<size_t>(i)] : nullptr;
}

glm::vec3 Autopilot::Toward(Scene& scene, glm::vec3 from, glm::vec3 to, double now) {
    NavWorld* nav = scene.FindService<NavWorld>();
    NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh) return to;
    if (mesh != queryMesh_) {
        query_ = std::make_unique<NavQuery>(*mesh);
        queryMesh_ = mesh;
        pathAt_ = -10.0;
    }
    // A fresh path twice a second; between, the corners already found.
    if (now - pathAt_ > kPathEvery || glm::distance(to, pathGoal_) > 5.0f) {
        pathAt_ = now;
        pathGoal_ = to;
        path_.clear();
        if (!query_->FindPath(from, to, glm::vec3(4.0f, 8.0f, 4.0f), &path_)) path_.clear();
    }
    // The first corner not yet reached.
    for (size_t i = 1; i < path_.size(); ++i) {
        glm::vec3 d = path_[i] - from;
        d.y = 0.0f;
        if (glm::length(d) > 3.0f) return path_[i];
    }
    return to;
}

void Autopilot::LetGo(std::vector<PilotTouch>& out) {
    Idle(out);
    StopDriving(out);
    LetGoOfBeast(out);
}

void Autopilot::Drive(Engine& engine, Scene& scene, GameObject& car, std::vector<PilotTouch>& out) {
    const double now = engine.time().time;
    const glm::vec3 at = car.transform().position();
    glm::vec3 forward = car.transform().forward();
    forward.y = 0.0f;
    GameManager* gm = GameManager::instance;
    const Foe* foe = Choose(scene, car, gm ? gm->playerHealth : 0.0f);
    // Stuck against something: barely moving for a while with the gas held.
    if (glm::distance(at, lastCarPosition_) > 1.0f || !gasHeld_) {
        lastCarPosition_ = at;
        stuckSince_ = now;
    }
    const bool stuck = now - stuckSince_ > kCarStuckFor;
    const float distance =
        foe ? glm::length(glm::vec3(foe->position.x - at.x, 0.0f, foe->position.z - at.z)) : 0.0f;
    if (!foe || distance < kLeaveCarWithin || stuck || now - drivingSince_ > kLongestDrive) {
        // Out on foot again: the robot fights what it came for.
        StopDriving(out);
        PressIfShown(engine, scene, kToRobot, out);
        return;
    }
    glm::vec3 way = Toward(scene, at, foe->position, now) - at;
    way.y = 0.0f;
    const float error = TurnTo(forward, way);
    SetHeld(kSteerRight, error > kSteerWithin, rightHeld_, out);
    SetHeld(kSteerLeft, error < -kSteerWithin, leftHeld_, out);
    SetHeld(kGas, std::abs(error) < kGasWithin, gasHeld_, out);
}

void Autopilot::StopDriving(std::vector<PilotTouch>& out) {
    SetHeld(kGas, false, gasHeld_, out);
    SetHeld(kSteerLeft, false, leftHeld_, out);
    SetHeld(kSteerRight, false, rightHeld_, out);
}

void Autopilot::Idle(std::vector<PilotTouch>& out) {
    SetAxis("Horizontal", 0.0f, horizontal_, out);
    SetAxis("Vertical", 0.0f, vertical_, out);
    SetHeld(kFire, false, firing_, out);
    if (missileHeld_) SetHeld(kMissile, false, missileHeld_, out);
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
        switch (s.kind) {
            case FoeKind::Tank:
                kills_.tanks += 1;
                break;
            case FoeKind::RobotShooter:
                kills_.robots += 1;
                break;
            case FoeKind::Zombie:
                kills_.zombies += 1;
                break;
            default:
                kills_.soldiers += 1;
                break;
        }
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
