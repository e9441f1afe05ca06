#pragma once
// Which pairs of Bullet objects are tested at all. Every object the world
// adds carries a ProxyInfo in its user pointer; the rules read only that.
//
// - Parked or switched-off objects pair with nothing.
// - Parts of one body never pair with each other.
// - Two immobile objects (static bodies, triggers on them) never pair.
// - Solid against solid is tested when one side is dynamic, or one side is
//   a character mover (it needs its contacts to recover from penetration).
// - A trigger is tested against anything that belongs to a moving body.
//
// The broadphase rule is only the part that never changes for an object's
// life (immobile vs immobile, same body); the rest is checked by the
// dispatcher every step, because kinematic flags and enabled flags change at
// run time and Bullet does not offer existing pairs to the broadphase again.
//
// Settled pairs. A pair with no dynamic side and no character mover feeds
// nothing but trigger events (the solver never sees it), and when neither
// object moved nor changed shape since the pair was last tested, testing it
// again finds what its contact manifold already holds. The dispatcher then
// leaves the manifold as it stands: an enemy waiting at its post, a parked
// car's sensor or a trigger on the ground costs a pose comparison a step
// instead of a walk through the building mesh.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace ss {

enum class ProxyMotion : uint8_t { Static, Dynamic, Kinematic, Mover };

struct ProxyInfo {
    uint32_t body = UINT32_MAX;      // owning body slot
    uint32_t collider = UINT32_MAX;  // collider slot for trigger objects, else none
    ProxyMotion motion = ProxyMotion::Static;
    bool trigger = false;
    bool live = false;  // in use, enabled, with a shape
    bool immobile() const { return motion == ProxyMotion::Static; }

    // A kinematic body's velocities as Bullet last derived them from a pose
    // it had not left since the step before (see PooledDynamicsWorld).
    bool restKnown = false;
    btTransform restPose;
    btVector3 restLinear, restAngular;
    // Where the object stood, and with which shape, when the dispatcher last
    // looked at one of its pairs, and the pass in which it was first seen
    // there (see FilteredDispatcher).
    int seenPass = 0;
    int movedPass = 0;
    const btCollisionShape* seenShape = nullptr;
    btTransform seenPose;
};

inline const ProxyInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ProxyInfo*>(object->getUserPointer());
}

// True when the two objects should be tested this step. Inline: the
// dispatcher asks it for every pair and the contact scan for every manifold.
inline bool PairWanted(const ProxyInfo& a, const ProxyInfo& b) {
    if (!a.live || !b.live) return false;
    if (a.body == b.body) return false;
    if (a.immobile() && b.immobile()) return false;
    if (a.trigger || b.trigger) return true;  // one side moves, checked above
    if (a.motion == ProxyMotion::Dynamic || b.motion == ProxyMotion::Dynamic) return true;
    return a.motion == ProxyMotion::Mover || b.motion == ProxyMotion::Mover;
}

class BroadphaseFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class FilteredDispatcher final : public btCollisionDispatcher {
  public:
    explicit FilteredDispatcher(btCollisionConfiguration* config);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    // Off: every pair is tested every pass (tests compare the two ways).
    void SetSettledPairSkip(bool on) { skipSettled_ = on; }
    // Pair tests left out since the dispatcher was made.
    uint64_t settledPairs() const { return settledPairs_; }

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    bool Settled(const btBroadphasePair& pair, const btCollisionObject* a,
                 const btCollisionObject* b);
    void Look(const btCollisionObject* object, ProxyInfo& info) const;

    // Numbers the passes; a pair's own field of Bullet's keeps the pass it
    // was last tested in (0: not since it was made or cleaned).
    int pass_ = 0;
    bool skipSettled_ = true;
    uint64_t settledPairs_ = 0;
};

}  // namespace ss
