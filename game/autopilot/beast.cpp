#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/aiming.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/foe_kinds.h"
#include "game/autopilot/pilot_controls.h"
#include "game/level/game_manager.h"
#include "game/player/tiger_controller.h"

namespace ss::game {

using namespace pilot;

namespace {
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
}  // namespace

bool Autopilot::BeastSuits(Scene& scene, glm::vec3 at, double now, float health) const {
    if (now - beastAt_ <= kBeastRest || health < kBeastHealth) return false;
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
    const Foe* foe = Choose(scene, beast, health, Reach::Beast);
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
    const float turn = std::clamp(std::round(error / kBeastFullTurn * 20.0f) / 20.0f,
                                  -skill_.turnCap, skill_.turnCap) +
                       0.0f;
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

}  // namespace ss::game
