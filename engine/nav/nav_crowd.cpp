/*
 * Keeps agents in slots of its own on top of Detour's crowd, so an id stays good while Warp takes
 * the agent out of that crowd and puts it back. Setting a destination, warping and resuming start
 * no path search; they queue the slot in pending_, and Update works through that list before it
 * advances the crowd. A crowdIndex of -1 means the slot has no Detour agent, which must be tested
 * before Detour is asked about it. An unknown or outdated id yields false, zero or no action.
 */
#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace ss {

// The header spells the type out to do without Detour's headers. A Detour built with 64-bit refs
// would have them cut short in destinationRef; the build stops here instead.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "Slot stores polygon refs as unsigned int");

namespace {

// Obstacle avoidance sampling: 7 directions x 2 rings, 3 refinements; the
// "good" setting of Recast's own demo, a fair price for 100+ agents.
constexpr int kAvoidance = 0;
// A goal that moves by less than this share of the way left (or 1 m) keeps
// the current path: its end slides instead of a new search.
constexpr float kRetargetShare = 0.25f;
// With 20 m left a goal may move 5 m; with 2 m left the share is only 0.5 m and this floor of 1 m
// applies.
constexpr float kRetargetMin = 1.0f;

// Negative sizes and rates become 0 here, while the slot keeps the values as given.
dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = std::max(p.radius, 0.0f);
    d.height = std::max(p.height, 0.01f);
    d.maxSpeed = std::max(p.speed, 0.0f);
    d.maxAcceleration = std::max(p.acceleration, 0.0f);
    // A radius of 0.5 gives ranges of 6 m and 15 m. The floor of 0.1 leaves an agent of radius 0
    // with 1.2 m and 3 m rather than nothing.
    d.collisionQueryRange = std::max(d.radius, 0.1f) * 12.0f;
    d.pathOptimizationRange = std::max(d.radius, 0.1f) * 30.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = kAvoidance;
    d.separationWeight = 2.0f;
    d.queryFilterType = 0;
    return d;
}

// The states in which a path has been asked for and the search for it is not finished.
bool InFlight(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// `mesh` must outlive this object, because both crowd_ and query_ keep pointing to it.
NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : settings_(settings),
      crowd_(dtAllocCrowd()),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()) {
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    // Detour's crowd keeps a non-const pointer but only reads the mesh.
    dtNavMesh* nav = const_cast<dtNavMesh*>(&mesh.detour());
    crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, nav);
    // A small node limit will do: this query finds nearest polygons and slides path ends, while
    // long searches run on the crowd's own queries.
    query_->init(nav, 256);
    // Starts from a copy of Detour's values, so the fields not set below keep their defaults.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(kAvoidance);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(kAvoidance, &avoid);

    slots_.resize(settings_.maxAgents);
    freeSlots_.reserve(settings_.maxAgents);
    // Filled backwards because AddAgent takes from the back: with 3 agents the list is 2, 1, 0 and
    // slot 0 goes out first.
    for (int i = settings_.maxAgents - 1; i >= 0; --i) freeSlots_.push_back(i);
    pending_.reserve(settings_.maxAgents);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

// `used` turns away an id between removal and reuse, the generation after reuse: once slot 3 is
// handed out again as generation 2, an id of slot 3, generation 1 finds nothing.
NavCrowd::Slot* NavCrowd::Find(NavAgentId id) {
    if (id.slot < 0 || id.slot >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[id.slot];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

bool NavCrowd::IsPointOnMesh(glm::vec3 point) {
    dtPolyRef ref = 0;
    float nearest[3];
    // The search also succeeds when the box holds no polygon and then leaves ref at 0, so both are
    // tested.
    return dtStatusSucceed(query_->findNearestPoly(&point.x, &settings_.placementHalfExtents.x,
                                                   filter_.get(), &ref, nearest)) &&
           ref != 0;
}

// Puts the slot's agent into the crowd at the mesh point nearest `position`,
// or leaves it off the mesh at `position`.
bool NavCrowd::Place(Slot& slot, glm::vec3 position) {
    // Leaving the crowd comes first, so a failed placement ends off the mesh even for an agent
    // that stood on it. One that is added again starts without velocity or target.
    if (slot.crowdIndex >= 0) {
        crowd_->removeAgent(slot.crowdIndex);
        slot.crowdIndex = -1;
    }
    // Stored before the search, since Position reads it for as long as the agent is off the mesh.
    slot.params.position = position;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &settings_.placementHalfExtents.x,
                                               filter_.get(), &ref, nearest)) ||
        !ref) {
        char line[160];
        std::snprintf(line, sizeof line, "nav agent is off the navigation mesh at (%g, %g, %g)",
                      position.x, position.y, position.z);
        log::Error(line);
        return false;
    }
    const dtCrowdAgentParams params = ToDetour(slot.params);
    slot.crowdIndex = crowd_->addAgent(nearest, &params);
    return slot.crowdIndex >= 0;
}

NavAgentId NavCrowd::AddAgent(const NavAgentParams& params) {
    if (freeSlots_.empty()) {
        log::Error("nav crowd is full (" + std::to_string(settings_.maxAgents) + " agents)");
        return {};
    }
    const int index = freeSlots_.back();
    freeSlots_.pop_back();
    Slot& slot = slots_[index];
    const uint32_t generation = slot.generation + 1;
    // Clears what the previous agent left behind; only the generation carries on, one higher.
    slot = Slot{};
    slot.generation = generation;
    slot.used = true;
    slot.params = params;
    ++agentCount_;
    Place(slot, params.position);
    return {index, generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (slot->crowdIndex >= 0) crowd_->removeAgent(slot->crowdIndex);
    slot->crowdIndex = -1;
    slot->used = false;
    --agentCount_;
    // If the entry stayed in pending_, the slot's next agent, starting with queued false, could
    // enter the list a second time.
    if (slot->queued) {
        pending_.erase(std::find(pending_.begin(), pending_.end(), id.slot));
        slot->queued = false;
    }
    freeSlots_.push_back(id.slot);
}

bool NavCrowd::IsOnMesh(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->crowdIndex >= 0;
}

bool NavCrowd::Warp(NavAgentId id, glm::vec3 position) {
    Slot* slot = Find(id);
    if (!slot) return false;
    if (!Place(*slot, position)) return false;
    // The agent came back without a target, so the destination it keeps has to be requested again.
    if (slot->hasDestination && !slot->stopped) Queue(id.slot);
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destination) {
    Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&destination.x, &settings_.destinationHalfExtents.x,
                                               filter_.get(), &ref, nearest)) ||
        !ref) {
        return false;
    }
    const glm::vec3 snapped(nearest[0], nearest[1], nearest[2]);
    // A goal that snaps to the same point costs one nearest-polygon search and no more.
    // hasDestination belongs to the test because ClearDestination leaves the old point in place.
    if (slot->hasDestination && slot->destination == snapped) return true;
    slot->hasDestination = true;
    slot->destinationRef = ref;
    slot->destination = snapped;
    if (!slot->stopped) Queue(id.slot);
    return true;
}

void NavCrowd::ClearDestination(NavAgentId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    // A slot still waiting in pending_ is left there; ApplyDestination finds no destination and
    // lets it drop out on the next Update.
    slot->hasDestination = false;
    if (slot->crowdIndex >= 0) crowd_->resetMoveTarget(slot->crowdIndex);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->hasDestination;
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const Slot* slot = Find(id);
    // Without a destination this is where the agent is, or the origin for an unknown id.
    return slot && slot->hasDestination ? slot->destination : Position(id);
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
    Slot* slot = Find(id);
    if (!slot) return;
    slot->params.speed = speed;
    if (slot->crowdIndex >= 0) {
        // Detour holds its own copy of the parameters, and changing it in place keeps the current
        // path. A speed of -1 walks at 0, yet Speed returns -1.
        crowd_->getEditableAgent(slot->crowdIndex)->params.maxSpeed = std::max(speed, 0.0f);
    }
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    Slot* slot = Find(id);
    if (!slot) return;
    slot->params.acceleration = acceleration;
    if (slot->crowdIndex >= 0) {
        crowd_->getEditableAgent(slot->crowdIndex)->params.maxAcceleration =
            std::max(acceleration, 0.0f);
    }
}

float NavCrowd::Speed(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->params.speed : 0.0f;
}

float NavCrowd::Acceleration(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->params.acceleration : 0.0f;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Slot* slot = Find(id);
    if (!slot || slot->stopped == stopped) return;
    // Recorded off the mesh too, where a later Warp reads it to decide whether to queue the
    // destination.
    slot->stopped = stopped;
    if (slot->crowdIndex < 0) return;
    if (stopped) {
        // Without a target the crowd's desired velocity is zero and the
        // agent brakes at its acceleration.
        crowd_->resetMoveTarget(slot->crowdIndex);
    } else if (slot->hasDestination) {
        Queue(id.slot);
    }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->stopped;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot) return glm::vec3(0.0f);
    if (slot->crowdIndex < 0) return slot->params.position;
    const float* p = crowd_->getAgent(slot->crowdIndex)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return glm::vec3(0.0f);
    const float* v = crowd_->getAgent(slot->crowdIndex)->vel;
    return {v[0], v[1], v[2]};
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getAgent(slot->crowdIndex);
    float total = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        total += dtVdist(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    // The corners show only the next stretch of a long path.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // This leg is a straight line, so the total can fall short of the real walk: corners 3 m
        // and then 4 m on, with the goal 10 m past the last, give 17. Without corners it runs from
        // the agent itself.
        total += dtVdist(from, &slot->destination.x);
    }
    return total;
}

// The flag holds each slot to one entry, so pending_ stays within the space reserved for
// maxAgents.
void NavCrowd::Queue(int slotIndex) {
    Slot& slot = slots_[slotIndex];
    if (slot.queued) return;
    slot.queued = true;
    pending_.push_back(slotIndex);
}

void NavCrowd::Request(Slot& slot) {
    crowd_->requestMoveTarget(slot.crowdIndex, slot.destinationRef, &slot.destination.x);
    slot.requested = slot.destination;
}

// Chooses between waiting, sliding the end of the path and a new search; Later keeps the slot
// queued. With 12 m left to the last requested goal the limit is 3 m: a move of 2 m counts as
// small, while one of 4 m is requested at once, even during a search.
NavCrowd::Apply NavCrowd::ApplyDestination(Slot& slot) {
    if (!slot.used || !slot.hasDestination || slot.stopped || slot.crowdIndex < 0) {
        return Apply::Done;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot.crowdIndex);
    const float moved = glm::distance(slot.requested, slot.destination);
    const float left = dtVdist(ag->npos, &slot.requested.x);
    const bool small = moved <= std::max(kRetargetMin, kRetargetShare * left);
    // Asking again on each frame would restart the search, and an agent chasing a moving goal
    // might never get its path.
    if (small && InFlight(ag->targetState)) return Apply::Later;
    // After a warp or a stop the agent has no valid target, so even an unmoved goal passes this by
    // and reaches Request.
    if (small && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.moveTargetPosition(&slot.destination.x, query_, filter_.get())) {
        // The limit below is a squared distance in the ground plane: 0.01 stands for 0.1 m.
        const float* reached = ag->corridor.getTarget();
        // Sliding stops at walls; only a goal actually reached keeps the path.
        if (dtVdist2DSqr(reached, &slot.destination.x) < 0.01f) {
            // The crowd goes by these two when it checks or replans the path, so they must follow
            // the corridor's new end.
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, reached);
            slot.requested = slot.destination;
            return Apply::Done;
        }
    }
    Request(slot);
    return Apply::Done;
}

void NavCrowd::Update(float dt) {
    // Put this way round, the test turns away NaN as well.
    if (!(dt > 0.0f)) return;
    size_t keep = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        const int index = pending_[i];
        Slot& slot = slots_[index];
        if (ApplyDestination(slot) == Apply::Later) {
            // Packs the waiting slots to the front in their order; keep never passes i, so no
            // unread entry is overwritten. From 4, 7, 9 with only 7 waiting, the list becomes 7.
            pending_[keep++] = index;
        } else {
            slot.queued = false;
        }
    }
    pending_.resize(keep);
    crowd_->update(dt, nullptr);
}

}  // namespace ss
