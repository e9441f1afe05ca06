// TeachingPrompts: when each lesson matters, and what counts as the player
// doing what it says.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "game/combat/aim_target.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_tank.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/ui/form_button.h"
#include "game/ui/press_watch.h"
#include "game/ui/teaching_prompts.h"

namespace ss::game {

namespace {
// Where a form's eyes are, for what it can see: the robot's gun height.
constexpr float kEyeHeight = 2.8f;
// How much farther a soldier may walk off before its prompt stops holding,
// so one pacing at the edge of reach does not blink it on and off.
constexpr float kReachSlack = 20.0f;

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

bool Up(const GameObject* g) {
    return g && g->activeInHierarchy();
}

// The control shows and takes presses now.
bool Pressable(const GameObject* o) {
    if (!Up(o)) return false;
    const ss::Button* b = o->GetComponent<ss::Button>();
    return !b || b->isInteractable();
}

// A form button of `list` that would start `transition` if pressed now.
bool OffersTransition(const std::vector<Ref<GameObject>>& list, int transition) {
    for (const Ref<GameObject>& g : list) {
        const GameObject* o = g.get();
        if (!Up(o)) continue;
        const FormButton* f = o->GetComponent<FormButton>();
        const ss::Button* b = o->GetComponent<ss::Button>();
        if (f && f->TransitionNow() == transition && (!b || b->isInteractable())) return true;
    }
    return false;
}
}  // namespace

ss::GameObject* TeachingPrompts::FormOnFoot() const {
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->isTransforming) return nullptr;
    GameObject* active = gm->activePlayer.get();
    if (!Up(active)) return nullptr;
    // The beast's blows and shots pass soldiers by: only the robot's body
    // and the car's ram crush them.
    if (active != gm->robotPlayer.get() && active != gm->carPlayer.get()) return nullptr;
    return active;
}

bool TeachingPrompts::RobotSteering() const {
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->isTransforming) return false;
    const GameObject* robot = gm->robotPlayer.get();
    return Up(robot) && gm->activePlayer.get() == robot;
}

void TeachingPrompts::LookForSoldiers() {
    soldiers_.clear();
    const GameManager* gm = GameManager::instance;
    const GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    if (!form) return;
    const glm::vec3 at = form->transform().position();
    const float keep = soldierReach + kReachSlack;
    scene().ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        EnemyFireGrounded* s = g.GetComponent<EnemyFireGrounded>();
        if (s && !s->dead() && GroundDistance(g.transform().position(), at) <= keep)
            soldiers_.emplace_back(s);
    });
}

bool TeachingPrompts::SoldierInReach(float reach) const {
    const GameObject* form = FormOnFoot();
    if (!form) return false;
    const glm::vec3 at = form->transform().position();
    for (const Ref<EnemyFireGrounded>& ref : soldiers_) {
        const EnemyFireGrounded* s = ref.get();
        if (s && !s->dead() && s->gameObject().activeInHierarchy() &&
            GroundDistance(s->transform().position(), at) <= reach)
            return true;
    }
    return false;
}

bool TeachingPrompts::SoldierCrushed() {
    // A soldier seen alive near the player is dead now: walked into, rammed
    // or thrown into a kill volume, which is what the prompt asks for.
    for (const Ref<EnemyFireGrounded>& ref : soldiers_)
        if (const EnemyFireGrounded* s = ref.get(); s && s->dead()) return true;
    return false;
}

bool TeachingPrompts::InView(const ss::GameObject& form, const ss::GameObject& foe) const {
    const GameManager* gm = GameManager::instance;
    const GameObject* camera = gm ? gm->mainCamera.get() : nullptr;
    if (!Up(camera) && gm) camera = gm->driveCamera.get();
    const glm::vec3 aim = foe.transform().position();
    if (Up(camera)) {
        const glm::vec3 look = camera->transform().forward();
        const glm::vec2 ahead(look.x, look.z);
        const glm::vec3 from = camera->transform().position();
        const glm::vec2 to(aim.x - from.x, aim.z - from.z);
        if (glm::length(ahead) < 1e-4f || glm::length(to) < 1e-4f) return true;
        const float cosine = glm::dot(glm::normalize(ahead), glm::normalize(to));
        if (cosine < std::cos(glm::radians(viewAngle))) return false;
    }
    PhysicsService* physics = scene().FindService<PhysicsService>();
    if (!physics) return true;
    const glm::vec3 eye = form.transform().position() + glm::vec3(0.0f, kEyeHeight, 0.0f);
    const AimTarget* mark = foe.GetComponent<AimTarget>();
    const glm::vec3 point = mark ? mark->AimPoint() : aim;
    const glm::vec3 line = point - eye;
    const float length = glm::length(line);
    if (length < 1e-3f) return true;
    ss::RaycastHit hit;
    if (!physics->Raycast(eye, line / length, length, hit, false,
                          form.GetComponent<ss::Rigidbody>()))
        return true;
    // What the ray meets first is the foe itself, or something at its feet.
    for (const Transform* t = &hit.collider->gameObject().transform(); t; t = t->parent())
        if (&t->gameObject() == &foe) return true;
    return hit.distance > length - 1.0f;
}

bool TeachingPrompts::ShooterInSight() const {
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->isTransforming) return false;
    const GameObject* form = gm->activePlayer.get();
    if (!Up(form)) return false;
    const AimTargets* targets = scene().FindService<AimTargets>();
    if (!targets) return false;
    const glm::vec3 at = form->transform().position();
    for (const Ref<AimTarget>& ref : targets->targets()) {
        const AimTarget* t = ref.get();
        if (!t || !t->isActiveAndEnabled()) continue;
        const GameObject& foe = t->gameObject();
        const EnemyFireGroundedRobot* robot = foe.GetComponent<EnemyFireGroundedRobot>();
        const bool armed = (robot && robot->isActiveAndEnabled()) || foe.GetComponent<EnemyTank>();
        if (!armed || GroundDistance(foe.transform().position(), at) > sightRange) continue;
        if (InView(*form, foe)) return true;
    }
    return false;
}

bool TeachingPrompts::Fired() const {
    const ss::InputState& input = engine().input();
    for (const char* button : {"FireBullets", "FireMissile"})
        if (input.GetButton(button) || input.GetButtonDown(button)) return true;
    int presses = 0;
    for (const Ref<PressWatch>& w : watches_)
        if (const PressWatch* watch = w.get()) presses += watch->presses();
    return presses > pressesAtShow_;
}

bool TeachingPrompts::FormPromptDue(int fromLevel) const {
    const GameManager* gm = GameManager::instance;
    return gm && gm->levelNo >= fromLevel && playTime_ >= formAfter;
}

int TeachingPrompts::PowerHeld() const {
    const ss::SettingsStore& store = engine().store();
    for (int i = 0; i < static_cast<int>(powerControls.size()); ++i)
        if (store.GetInt(progress::RobPower(i)) != 0) return i;
    return -1;
}

bool TeachingPrompts::Holds(Lesson lesson) {
    const GameManager* gm = GameManager::instance;
    if (!gm) return false;
    switch (lesson) {
        case Lesson::Soldier:
            return SoldierInReach(current_ == static_cast<int>(Lesson::Soldier)
                                      ? soldierReach + kReachSlack
                                      : soldierReach);
        case Lesson::Shooter:
            return ShooterInSight();
        case Lesson::LowHealth:
            return gm->playerHealth < lowHealth;
        case Lesson::Power:
            return power_ >= 0 && power_ < static_cast<int>(powerControls.size()) &&
                   RobotSteering() && Pressable(powerControls[power_].get());
        case Lesson::Beast:
            return FormPromptDue(beastFromLevel) && RobotSteering() &&
                   OffersTransition(beastControls, 0);
        case Lesson::Car:
            return FormPromptDue(carFromLevel) && RobotSteering() &&
                   OffersTransition(carControls, 2);
    }
    return false;
}

bool TeachingPrompts::Done(Lesson lesson) {
    const GameManager* gm = GameManager::instance;
    if (!gm) return false;
    const bool toBeast = gm->isTransforming && gm->player_num == 0;
    const bool toCar = gm->isTransforming && gm->player_num == 2;
    switch (lesson) {
        case Lesson::Soldier:
            return SoldierCrushed();
        case Lesson::Shooter:
            return Fired();
        case Lesson::LowHealth: {
            // Backing off: the stick or keys pulled back, or the car's brake.
            const ss::InputState& input = engine().input();
            return input.GetAxis("Vertical") < -0.5f || input.GetButton("Brake");
        }
        case Lesson::Power: {
            int presses = 0;
            for (const Ref<PressWatch>& w : watches_)
                if (const PressWatch* watch = w.get()) presses += watch->presses();
            // The beast and the car powers are used by any way into the form.
            return presses > pressesAtShow_ || (power_ == 2 && toBeast) || (power_ == 3 && toCar);
        }
        case Lesson::Beast:
            return toBeast;
        case Lesson::Car:
            return toCar;
    }
    return false;
}

}  // namespace ss::game
