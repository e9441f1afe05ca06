/*
 * Decides which object pairs Bullet tests, in two stages: the broadphase drops pairs by body and
 * immobility, then the dispatcher applies the full PairWanted rules.
 */
#include "engine/physics/collision_filter.h"

namespace ss {

bool PairWanted(const ProxyInfo& a, const ProxyInfo& b) {
    if (!a.live || !b.live) return false;
    if (a.body == b.body) return false;
    if (a.immobile() && b.immobile()) return false;
    if (a.trigger || b.trigger) return true;  // one side moves, checked above
    if (a.motion == ProxyMotion::Dynamic || b.motion == ProxyMotion::Dynamic) return true;
    // Reached only by solid pairs with no dynamic side: mover against static is tested, kinematic
    // against static or another kinematic is not.
    return a.motion == ProxyMotion::Mover || b.motion == ProxyMotion::Mover;
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const ProxyInfo* a = InfoOf(o0);
    const ProxyInfo* b = InfoOf(o1);
    if (!a || !b) return true;  // an object someone added by hand
    if (a->body == b->body) return false;
    return !(a->immobile() && b->immobile());
}

bool FilteredDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const ProxyInfo* ia = InfoOf(a);
    const ProxyInfo* ib = InfoOf(b);
    // This can only veto; a wanted pair, or one lacking a ProxyInfo, must still pass Bullet's own
    // test.
    if (ia && ib && !PairWanted(*ia, *ib)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace ss
