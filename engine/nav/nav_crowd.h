#pragma once
// Agents walking a navigation mesh together, on DetourCrowd: each has a
// destination, speed, acceleration and a stopped flag; the crowd plans their
// paths, steers them around each other and keeps them on the mesh. An agent
// placed farther than `placementHalfExtents` from the mesh is off it: it is
// reported, keeps its position and never moves until warped onto the mesh.
//
// Destinations are applied on the next Update, so setting one every frame
// (a chaser following its target) costs no path search while it changes
// little: a small move of the goal slides the end of the current path.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_agent_params.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtQueryFilter;

namespace ss {

class NavMesh;

struct NavCrowdSettings {
    int maxAgents = 256;
    // The largest agent radius expected; sizes the neighbour search.
    float maxAgentRadius = 2.0f;
    // An agent (or point) is on the mesh when a polygon lies within this box
    // around it: a little sideways, more vertically for feet above ground.
    glm::vec3 placementHalfExtents{1.0f, 2.0f, 1.0f};
    // A destination snaps to the mesh within this box.
    glm::vec3 destinationHalfExtents{5.0f, 10.0f, 5.0f};
};

class NavCrowd {
  public:
    NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // An invalid id when the crowd is full. An agent off the mesh is still
    // added (and logged), with IsOnMesh false.
    NavAgentId AddAgent(const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    int agentCount() const { return agentCount_; }

    bool IsOnMesh(NavAgentId id) const;
    // Whether a polygon lies within placementHalfExtents of `point`.
    bool IsPointOnMesh(glm::vec3 point);
    // Moves the agent to `position` at once (on-mesh test again); keeps its
    // destination. False when the new place is off the mesh.
    bool Warp(NavAgentId id, glm::vec3 position);

    // False (and nothing changes) when the agent is off the mesh or no mesh
    // lies near `destination`. A stopped agent keeps it for when it resumes.
    bool SetDestination(NavAgentId id, glm::vec3 destination);
    // Forgets the destination; the agent brakes to a halt.
    void ClearDestination(NavAgentId id);
    bool HasDestination(NavAgentId id) const;
    // The requested destination snapped to the mesh.
    glm::vec3 Destination(NavAgentId id) const;
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);
    float Speed(NavAgentId id) const;
    float Acceleration(NavAgentId id) const;
    // A stopped agent brakes with its acceleration and stands; resuming walks
    // on to the destination it had.
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Along the corners of the current path to the destination; 0 without one.
    float RemainingDistance(NavAgentId id) const;

    // Advances every agent by `dt` seconds; nothing moves when dt <= 0.
    void Update(float dt);

    dtCrowd& detour() { return *crowd_; }

  private:
    struct Slot {
        uint32_t generation = 0;
        bool used = false;
        int crowdIndex = -1;  // -1 while off the mesh
        NavAgentParams params;
        bool hasDestination = false;
        bool stopped = false;
        bool queued = false;  // in pending_
        unsigned int destinationRef = 0;
        glm::vec3 destination{0.0f};
        glm::vec3 requested{0.0f};  // what the crowd was last asked to walk to
    };
    enum class Apply { Done, Later };

    Slot* Find(NavAgentId id);
    const Slot* Find(NavAgentId id) const;
    bool Place(Slot& slot, glm::vec3 position);
    void Queue(int slotIndex);
    Apply ApplyDestination(Slot& slot);
    void Request(Slot& slot);

    NavCrowdSettings settings_;
    dtCrowd* crowd_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> pending_;
    int agentCount_ = 0;
};

}  // namespace ss
