#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_job.h"

namespace ss {

namespace {

// Below this speed an agent keeps its heading: a standing agent faces where
// its script turned it.
constexpr float kTurnMinSpeed = 0.1f;
// A script moved the object when it stands farther than this from where the
// world put it.
constexpr float kMovedByScript = 1e-3f;

// Turns `t` about the vertical towards the horizontal direction `v`, by at
// most `maxDegrees`.
void TurnTowards(Transform& t, glm::vec3 v, float maxDegrees) {
    // Headings are measured from +z towards +x, the way a positive turn about +y runs.
    const float target = std::atan2(v.x, v.z);
    const glm::vec3 f = t.forward();
    const float current = std::atan2(f.x, f.z);
    // Wrapped to half a turn either way so the agent takes the short side: from 170 to -170
    // degrees the difference is -340, which becomes 20.
    float diff = target - current;
    while (diff > glm::pi<float>()) diff -= glm::two_pi<float>();
    while (diff < -glm::pi<float>()) diff += glm::two_pi<float>();
    const float maxStep = glm::radians(maxDegrees);
    const float yaw = current + std::clamp(diff, -maxStep, maxStep);
    // Replaces the whole rotation, so any pitch or roll on the object is lost.
    t.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace

NavWorld::NavWorld(Scene&) {
    // Room for a district's enemies and pedestrians together.
    crowdSettings_.maxAgents = 512;
}

NavWorld::~NavWorld() {
    for (NavAgent* agent : agents_) agent->Placed(nullptr, {});
    job_.reset();
    crowd_.reset();
}

void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    // Dropped first, so a bake or load under way cannot replace this mesh later.
    job_.reset();
    error_.clear();
    Install(std::move(mesh));
}

void NavWorld::BakeInBackground(NavGeometry geometry, const NavBakeSettings& settings) {
    error_.clear();
    // Takes the place of any earlier job; the present mesh stays in use until Poll installs the
    // new one.
    job_ = NavMeshJob::Bake(std::move(geometry), settings);
}

void NavWorld::LoadInBackground(std::string path) {
    error_.clear();
    job_ = NavMeshJob::Load(std::move(path));
}

void NavWorld::LoadOrBakeInBackground(std::string path, NavGeometry geometry,
                                      const NavBakeSettings& settings) {
    error_.clear();
    job_ = NavMeshJob::LoadOrBake(std::move(path), std::move(geometry), settings);
}

float NavWorld::progress() const {
    return job_ ? job_->progress() : 1.0f;
}

void NavWorld::Install(std::unique_ptr<NavMesh> mesh) {
    // The crowd points into the mesh, so it goes first.
    crowd_.reset();
    mesh_ = std::move(mesh);
    ++meshInstalls_;
    if (mesh_) crowd_ = std::make_unique<NavCrowd>(*mesh_, crowdSettings_);
    for (NavAgent* agent : agents_) Place(*agent);
}

void NavWorld::Add(NavAgent& agent) {
    // The slot alone proves nothing, as it may be left from an earlier stay, so the entry must
    // also point back at this agent. Adding twice does nothing.
    if (agent.worldSlot < agents_.size() && agents_[agent.worldSlot] == &agent) return;
    agent.worldSlot = agents_.size();
    agents_.push_back(&agent);
    Place(agent);
}

// Into the crowd where the object stands, and the object onto the mesh.
void NavWorld::Place(NavAgent& agent) {
    if (!crowd_) {
        agent.Placed(this, {});
        return;
    }
    const NavAgentId id = crowd_->AddAgent(agent.MakeParams());
    agent.Placed(this, id);
    if (!crowd_->IsOnMesh(id)) return;
    if (agent.isStopped()) crowd_->SetStopped(id, true);
    // Whatever came first, the mesh or the agent's script: a destination
    // given before the mesh arrived (or before a new one replaced the old)
    // is walked to now.
    if (agent.hasWantedDestination()) crowd_->SetDestination(id, agent.wantedDestination());
    agent.syncedPosition = crowd_->Position(id) + glm::vec3(0.0f, agent.baseOffset(), 0.0f);
    agent.synced = true;
    agent.transform().SetPosition(agent.syncedPosition);
}

void NavWorld::Remove(NavAgent& agent) {
    const size_t slot = agent.worldSlot;
    if (slot >= agents_.size() || agents_[slot] != &agent) return;
    if (crowd_) crowd_->RemoveAgent(agent.agentId());
    // The last agent fills the gap: removing slot 1 of 4 moves slot 3 to 1 and corrects its
    // `worldSlot`. When the agent is itself last, this assigns it to its own place before the pop.
    agents_[slot] = agents_.back();
    agents_[slot]->worldSlot = slot;
    agents_.pop_back();
    agent.Placed(nullptr, {});
}

void NavWorld::Poll() {
    if (!job_ || !job_->done()) return;
    NavMeshResult r = job_->Take();
    // Read before the job is released. A note can come with a usable mesh, so it does not end the
    // install.
    if (!job_->note().empty()) log::Error(job_->note());
    job_.reset();
    // A failure leaves the present mesh and crowd as they were.
    if (!r.ok()) {
        error_ = r.error;
        log::Error(r.error);
        return;
    }
    Install(std::move(r.mesh));
}

void NavWorld::Update(float dt) {
    Poll();
    if (!crowd_) return;
    for (NavAgent* agent : agents_) {
        const NavAgentId id = agent->agentId();
        if (!agent->synced || !crowd_->IsOnMesh(id)) continue;
        const glm::vec3 at = agent->transform().position();
        if (glm::distance(at, agent->syncedPosition) > kMovedByScript) {
            // The crowd works on the mesh surface and the object stands `baseOffset` above it: an
            // object at height 3 with offset 1 warps its agent to 2.
            crowd_->Warp(id, at - glm::vec3(0.0f, agent->baseOffset(), 0.0f));
        }
    }
    crowd_->Update(dt);
    for (NavAgent* agent : agents_) {
        const NavAgentId id = agent->agentId();
        if (!crowd_->IsOnMesh(id)) {
            // The object is left where it is, and the stale position is not compared next frame.
            agent->synced = false;
            continue;
        }
        Transform& t = agent->transform();
        const glm::vec3 p = crowd_->Position(id) + glm::vec3(0.0f, agent->baseOffset(), 0.0f);
        t.SetPosition(p);
        agent->syncedPosition = p;
        agent->synced = true;
        const glm::vec3 v = crowd_->Velocity(id);
        if (agent->updateRotation() && dt > 0.0f &&
            v.x * v.x + v.z * v.z > kTurnMinSpeed * kTurnMinSpeed) {
            // Degrees per second times the step: 120 over 0.05 s allows 6 degrees.
            TurnTowards(t, v, agent->angularSpeed() * dt);
        }
    }
}

}  // namespace ss
