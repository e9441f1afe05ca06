#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/aiming.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/foe_kinds.h"
#include "game/autopilot/pilot_controls.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/player/aim_assist.h"

namespace ss::game {

using namespace pilot;

namespace {
constexpr float kKickWithin = 7.0f;
// The car for a target farther than this.
constexpr float kDriveBeyond = 130.0f;
// Within this turn of the target the guns' lock-on cone has it.
constexpr float kFireWithin = 10.0f;
// A soldier this near for this long is touched without being crushed.
constexpr float kTouching = 3.0f;
constexpr double kTouchFor = 0.8;
constexpr double kBackOff = 0.7;
// The missile pair reloads in 1 s; the pilot lets it reload a little longer.
constexpr double kMissileEvery = 1.2;
// Backing away waits until the robot faces within this of what it backs from.
constexpr float kRetreatFacing = 45.0f;
}  // namespace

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
    if (skill_.formsAndMoves && distance > kDriveBeyond && now >= carRestUntil_ &&
        Shown(scene, kToCar)) {
        Idle(out);
        if (!firing_ && !missileHeld_ && PressIfShown(engine, scene, kToCar, out))
            StartDriving(now, at);
        return;
    }
    // A crowd up close while the stomp refills: the beast.
    if (skill_.formsAndMoves && BeastSuits(scene, at, now, gm->playerHealth)) {
        Idle(out);
        if (!firing_ && !missileHeld_ && PressIfShown(engine, scene, kToBeast, out))
            beastSince_ = -1.0;
        return;
    }
    // Before the game has taught it, a soldier is shot at like any enemy.
    const bool knowsSoldiers = KnowsSoldiers();
    const bool walkInto = foe->kind == FoeKind::Soldier && knowsSoldiers;
    const Band band = BandFor(foe->kind, gm->playerHealth, knowsSoldiers);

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
    if (!threat && walkInto && distance < kTouching) {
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
    SetAxis("Horizontal", StickFor(error, skill_.turnCap), horizontal_, out);
    // A walk forward waits until the robot roughly faces its way; a retreat
    // until it roughly faces what it backs away from.
    if (walk > 0.0f && std::abs(error) > 30.0f) walk = 0.0f;
    if (threat && std::abs(error) > kRetreatFacing) walk = 0.0f;
    SetAxis("Vertical", walk, vertical_, out);

    const AimAssist* aim = robot->GetComponent<AimAssist>();
    const bool locked = aim && aim->lockedOn.get();
    const float aimError = std::abs(TurnTo(forward, to));
    const bool facing = aimError < kFireWithin;
    const bool shootable = Shootable(foe->kind) || (foe->kind == FoeKind::Soldier && !walkInto);
    // The guns fire at whatever they have locked on; unlocked, only at what
    // their level line meets. A player who aims by eye fires only once the
    // target is right ahead.
    const bool inCone = skill_.fireCone <= 0.0f || aimError < skill_.fireCone;
    const bool fire = skill_.fireCone > 0.0f
                          ? foe->inSight && inCone && shootable
                          : foe->inSight && (locked || (facing && Shootable(foe->kind)));
    SetHeld(kFire, fire, firing_, out);

    // The missile pair for what takes many volleys: robot shooters and tanks.
    const bool armoured = foe->kind == FoeKind::RobotShooter || foe->kind == FoeKind::Tank;
    if (missileHeld_) {
        SetHeld(kMissile, false, missileHeld_, out);
    } else if (locked && inCone && foe->inSight && armoured && now - missileAt_ > kMissileEvery &&
               Shown(scene, kMissile)) {
        SetHeld(kMissile, true, missileHeld_, out);
        missileAt_ = now;
    }
    // Its moves as its powers allow: the stomp (and the crouch, once
    // unlocked) ends every robot shooter, tank and hatchback within 20 m;
    // the kick and the whack strike what stands right in front.
    if (!skill_.formsAndMoves) return;
    const bool stompable = std::any_of(foes_.begin(), foes_.end(), [&](const Foe& f) {
        return Stompable(f.kind) && GroundDistance(f.position, at) < kStompWithin;
    });
    if (stompable && !PressIfShown(engine, scene, kStomp, out))
        PressIfShown(engine, scene, kCrouch, out);
    if (distance < kKickWithin && facing && !PressIfShown(engine, scene, kKick, out))
        PressIfShown(engine, scene, kWhack, out);
}

Autopilot::Band Autopilot::BandFor(FoeKind kind, float health, bool knowsSoldiers) {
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
    // A soldier it takes for any enemy: shot at from a distance.
    if (!knowsSoldiers) return {12.0f, 40.0f};
    return {0.0f, 0.0f};  // a soldier: walk into it
}

const Autopilot::Foe* Autopilot::Retreat(Scene& scene, glm::vec3 at) {
    const GameManager* gm = GameManager::instance;
    const Timer* timer = gm ? gm->timerRef.get() : nullptr;
    // What a ready stomp would end is no reason to leave: the stomp ends it.
    const bool stompReady = skill_.formsAndMoves && Ready(scene, kStomp);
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

}  // namespace ss::game
