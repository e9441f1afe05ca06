#include "engine/physics/collision_filter.h"

namespace ss {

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
    if (ia && ib && !PairWanted(*ia, *ib)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace ss
