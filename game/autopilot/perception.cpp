#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"
#include "game/autopilot/aiming.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/foe_kinds.h"
#include "game/combat/aim_target.h"
#include "game/combat/car_damage_new.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss::game {

using namespace pilot;

namespace {
// Where a hatchback's body is, over its root.
constexpr float kCarBodyHeight = 0.8f;
constexpr int kSoldierLookEvery = 15;  // frames
// The guns' height above the robot's feet, where its shots start.
constexpr float kGunHeight = 2.8f;
// A soldier is looked at this high over its feet.
constexpr float kSoldierHeight = 1.0f;
// Looks kept for a late reaction: more than a reaction's worth of frames at
// any frame rate a screen shows.
constexpr size_t kMemoryLooks = 128;
// Stored by the game once its prompt has taught that soldiers fall to the
// robot's body.
constexpr const char* kTaughtSoldier = "Taught.Soldier";
}  // namespace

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

void Autopilot::Look(Scene& scene, const GameObject& form, std::vector<Foe>& into) {
    const glm::vec3 at = form.transform().position();
    into.clear();
    if (const AimTargets* targets = scene.FindService<AimTargets>())
        for (const Ref<AimTarget>& ref : targets->targets())
            if (AimTarget* t = ref.get(); t && t->isActiveAndEnabled())
                into.push_back({t->AimPoint(), KindOf(t->gameObject()),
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
            // The one who knows every enemy's place needs no look at a
            // soldier: it walks the mesh to it either way.
            const glm::vec3 p = g->transform().position();
            const bool inSight =
                !skill_.seesOnlyShown ||
                InSight(scene, form, p + glm::vec3(0.0f, kSoldierHeight, 0.0f), *g);
            into.push_back({p, FoeKind::Soldier, inSight, g});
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
        into.push_back({body, FoeKind::TrafficCar, InSight(scene, form, body, *g), g});
    }
}

void Autopilot::KeepShown(std::vector<Foe>& foes) {
    const GameManager* gm = GameManager::instance;
    const MiniMap* map = gm ? gm->miniMapView.get() : nullptr;
    dots_.clear();
    if (map && engine_)
        for (const Ref<MiniMapMarker>& ref : MiniMapMarker::Enabled(*engine_))
            if (const MiniMapMarker* m = ref.get(); m && m->visible()) {
                // The map's own test of what it shows inside its square.
                const glm::vec3 p = m->transform().position();
                const bool inRange = std::abs(p.x - map->centre().x) <= map->range &&
                                     std::abs(p.z - map->centre().y) <= map->range;
                dots_.emplace_back(&m->gameObject(), inRange);
            }
    // 0: not on the map, 1: a dot on its edge, 2: a dot within its range.
    auto dot = [&](const Foe& f) {
        int best = 0;
        const GameObject* g = f.object.get();
        if (!g) return best;
        for (const auto& [marked, inRange] : dots_)
            for (const Transform* t = &marked->transform(); t; t = t->parent())
                if (&t->gameObject() == g) best = std::max(best, inRange ? 2 : 1);
        return best;
    };
    const bool anyShown = std::any_of(foes.begin(), foes.end(), [&](const Foe& f) {
        return f.kind != FoeKind::TrafficCar && (f.inSight || dot(f) == 2);
    });
    // Nothing in view: the dots on the map's edge tell which way the fight is.
    // The one it was going for it follows to the edge and beyond, by its dot
    // there, as a player keeps an eye on the dot they walk toward.
    const GameObject* going = target_.get();
    std::erase_if(foes, [&](const Foe& f) {
        if (f.inSight) return false;
        const int d = dot(f);
        return anyShown && !(going && f.object.get() == going) ? d < 2 : d < 1;
    });
}

void Autopilot::Remember(double now, const std::vector<Foe>& seen) {
    if (memory_.empty()) memory_.resize(kMemoryLooks);
    const size_t newest = (memoryNext_ + kMemoryLooks - 1) % kMemoryLooks;
    // The clock went back: a new session's scene.
    if (memoryCount_ > 0 && now < memory_[newest].at) Forget();
    Glimpse& slot = memory_[memoryNext_];
    slot.at = now;
    slot.foes = seen;
    memoryNext_ = (memoryNext_ + 1) % kMemoryLooks;
    memoryCount_ = std::min(memoryCount_ + 1, kMemoryLooks);
    // The newest look at least the reaction time old; with the ring full
    // before that (a very high frame rate), its oldest.
    foes_.clear();
    const double seenBy = now - skill_.reactionDelay + 1e-6;
    for (size_t k = 0; k < memoryCount_; ++k) {
        const Glimpse& g = memory_[(memoryNext_ + kMemoryLooks - 1 - k) % kMemoryLooks];
        if (g.at <= seenBy || k + 1 == kMemoryLooks) {
            foes_ = g.foes;
            return;
        }
    }
}

void Autopilot::Forget() {
    memoryNext_ = 0;
    memoryCount_ = 0;
    foes_.clear();
}

bool Autopilot::KnowsSoldiers() const {
    return !skill_.learnsSoldiers || (engine_ && engine_->store().GetInt(kTaughtSoldier) == 1);
}

const Autopilot::Foe* Autopilot::Choose(Scene& scene, const GameObject& form, float health,
                                        Reach reach) {
    const glm::vec3 at = form.transform().position();
    // Late to react: it acts on what it saw a moment ago.
    const bool late = skill_.reactionDelay > 0.0;
    std::vector<Foe>& seen = late ? sight_ : foes_;
    Look(scene, form, seen);
    if (skill_.seesOnlyShown) KeepShown(seen);
    if (late) Remember(engine_ ? engine_->time().time : 0.0, seen);
    candidates_.clear();
    for (const Foe& f : foes_) {
        const GameObject* g = f.object.get();
        const bool unreachable = (reach == Reach::Beast && f.kind == FoeKind::Soldier) ||
                                 (reach == Reach::Car && f.kind == FoeKind::TrafficCar);
        candidates_.push_back({GroundDistance(f.position, at), f.kind, f.inSight,
                               g && g == target_.get(), unreachable});
    }
    int pointsShort = 1 << 20;
    if (GameManager* gm = GameManager::instance)
        if (const LevelStats* stats = gm->levelStats.get())
            pointsShort = stats->pointsToWin - points_;
    const int i = ChooseTarget(candidates_, health, pointsShort, KnowsSoldiers());
    const Foe* best = i < 0 ? nullptr : &foes_[static_cast<size_t>(i)];
    target_ = best ? best->object : nullptr;
    return best;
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

}  // namespace ss::game
