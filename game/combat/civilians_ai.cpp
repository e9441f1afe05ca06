#include "game/combat/civilians_ai.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

namespace {

std::string CheckContent(const CiviliansAI& c) {
    const ss::Transform* p = c.path.get();
    if (!p) return {};
    if (c.startingPoint < 0 || c.startingPoint >= p->childCount())
        return "startingPoint " + std::to_string(c.startingPoint) + " but path " +
               p->gameObject().Path() + " has " + std::to_string(p->childCount()) + " points";
    return {};
}

}  // namespace

void CiviliansAI::Reflect(ss::TypeBuilder<CiviliansAI>& t) {
    t.Field("path", &CiviliansAI::path)
        .Field("startingPoint", &CiviliansAI::startingPoint)
        .Field("destroyPoints", &CiviliansAI::destroyPoints)
        .State("points", &CiviliansAI::points)
        .State("counter", &CiviliansAI::counter)
        .State("target", &CiviliansAI::target)
        .State("health", &CiviliansAI::health)
        .State("isDead", &CiviliansAI::isDead)
        .Field("agent", &CiviliansAI::agent)
        .Required()
        .Field("rb", &CiviliansAI::rb)
        .Field("myAnim", &CiviliansAI::myAnim)
        .Op("GetDamage", &CiviliansAI::GetDamage)
        .Op("GetPathChild", &CiviliansAI::GetPathChild)
        .Op("Run", &CiviliansAI::Run)
        .Op("IncreaseSpeed", &CiviliansAI::IncreaseSpeed)
        .Op("EndRun", &CiviliansAI::EndRun)
        .Op("Death", &CiviliansAI::Death)
        .ContentCheck(&CheckContent);
}

void CiviliansAI::GetPathChild() {
    points.clear();
    if (ss::Transform* p = path.get())
        for (int i = 0; i < p->childCount(); ++i) points.emplace_back(p->GetChild(i));
}

void CiviliansAI::Start() {
    GetPathChild();
    if (startingPoint < 0 || startingPoint >= static_cast<int>(points.size())) return;
    target = points[static_cast<size_t>(startingPoint)];
    counter = startingPoint;
    if (ss::NavAgent* a = agent.get(); a && target) a->SetDestination(target->position());
}

void CiviliansAI::OnTriggerEnter(ss::Collider& other) {
    if (!other.gameObject().CompareTag("waypoint") || points.empty()) return;
    counter += 1;
    if (counter == static_cast<int>(points.size())) counter = 0;
    target = points[static_cast<size_t>(counter)];
    if (ss::NavAgent* a = agent.get(); a && target) a->SetDestination(target->position());
}

void CiviliansAI::GetDamage() {
    if (health > 0.0f) {
        Run();
        return;
    }
    if (UIManager* ui = UIManager::instance) ui->AddToReward(destroyPoints);
    if (ss::Rigidbody* body = rb.get()) engine().Destroy(*body);
    Death();
}

void CiviliansAI::Run() {
    if (ss::Animator* a = myAnim.get()) a->SetBool("isRun", true);
    if (ss::NavAgent* a = agent.get()) a->SetIsStopped(true);
    Invoke("IncreaseSpeed", 0.8f);
    Invoke("EndRun", 6.0f);
}

void CiviliansAI::IncreaseSpeed() {
    if (ss::NavAgent* a = agent.get()) {
        a->SetIsStopped(false);
        a->SetSpeed(6.0f);
    }
}

void CiviliansAI::EndRun() {
    if (ss::Animator* a = myAnim.get()) a->SetBool("isRun", false);
    if (ss::NavAgent* a = agent.get()) a->SetSpeed(2.0f);
}

void CiviliansAI::Death() {
    if (isDead) return;
    isDead = true;
    if (ss::NavAgent* a = agent.get()) a->SetIsStopped(true);
    if (ss::Animator* a = myAnim.get()) a->SetTrigger("Dead");
    engine().Destroy(gameObject(), 2.5f);
}

}  // namespace ss::game
