#pragma once
// An object that walks the scene's navigation mesh. Scripts give it a
// destination, a speed and an acceleration and may stop it; the scene's
// NavWorld moves the object's transform along the way (and turns it to face
// where it walks, at `angularSpeed`). The object's position is the agent's
// feet on the mesh plus `baseOffset` upwards.
//
// Enabling places the agent on the mesh where its object stands: more than a
// metre or two away it is off the mesh (logged), `isOnNavMesh` is false and
// it neither moves nor takes destinations. An agent enabled before the scene
// has a mesh waits for one: a destination given while it waits is kept and
// walked to once the mesh arrives (and a walking agent keeps its destination
// when a new mesh re-places it). Disabling takes it off the crowd and forgets
// its path. Moving the object from a script warps the agent there.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/nav/nav_agent_params.h"

namespace ss {

template <class T>
class TypeBuilder;
class NavCrowd;
class NavWorld;

class NavAgent : public Behaviour {
  public:
    NavAgent() = default;
    // A copy keeps the settings, not the placement or the path.
    NavAgent(const NavAgent& other);
    ~NavAgent() override;
    static void Reflect(TypeBuilder<NavAgent>& t);

    void OnEnable() override;
    void OnDisable() override;

    // False when the agent is off the mesh or nothing walkable is near, and
    // while it waits for the scene's mesh (the destination is kept for then).
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const;
    void ResetPath();
    // Moves the agent (and its object) at once; false when off the mesh.
    bool Warp(glm::vec3 position);

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset) { baseOffset_ = offset; }
    // Whether the world turns the object to face where it walks.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    bool isOnNavMesh() const;
    bool hasPath() const;
    glm::vec3 velocity() const;
    float remainingDistance() const;

    // NavWorld's side.
    NavAgentParams MakeParams() const;
    void Placed(NavWorld* world, NavAgentId id);
    NavAgentId agentId() const { return id_; }
    // The destination to walk to once placed on a mesh, if any.
    bool hasWantedDestination() const { return hasWanted_; }
    glm::vec3 wantedDestination() const { return wanted_; }
    size_t worldSlot = 0;
    // Where the world last put the object; a different position means a
    // script moved it.
    glm::vec3 syncedPosition{0.0f};
    bool synced = false;

  private:
    NavCrowd* crowd() const;
    // The reflected `destination` setter; scripts use SetDestination.
    void AssignDestination(glm::vec3 target) { SetDestination(target); }

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;  // degrees per second
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    bool updateRotation_ = true;
    bool isStopped_ = false;
    // The last destination taken (or kept while waiting for a mesh); not
    // copied, cleared by ResetPath and by disabling.
    glm::vec3 wanted_{0.0f};
    bool hasWanted_ = false;
    NavWorld* world_ = nullptr;
    NavAgentId id_;
};

}  // namespace ss
