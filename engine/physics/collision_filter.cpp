#include "engine/physics/collision_filter.h"

#include "engine/physics/same_bits.h"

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

FilteredDispatcher::FilteredDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(&FilteredDispatcher::NearCallback);
}

void FilteredDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                   const btDispatcherInfo& info,
                                                   btDispatcher* dispatcher) {
    // Wrapping round would take years of steps; start over rather than
    // compare across the wrap.
    if (pass_ == INT32_MAX) pass_ = 0;
    ++pass_;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void FilteredDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    auto& self = static_cast<FilteredDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.needsCollision(a, b)) {
        pair.m_internalTmpValue = 0;  // its manifold is not kept up while it is off
        return;
    }
    if (self.skipSettled_ && self.Settled(pair, a, b)) {
        ++self.settledPairs_;
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    pair.m_internalTmpValue = pair.m_algorithm ? self.pass_ : 0;
}

bool FilteredDispatcher::Settled(const btBroadphasePair& pair, const btCollisionObject* a,
                                 const btCollisionObject* b) {
    auto* ia = static_cast<ProxyInfo*>(a->getUserPointer());
    auto* ib = static_cast<ProxyInfo*>(b->getUserPointer());
    if (!ia || !ib) return false;
    const auto moves = [](const ProxyInfo& i) {
        return i.motion == ProxyMotion::Dynamic || i.motion == ProxyMotion::Mover;
    };
    if (moves(*ia) || moves(*ib)) return false;
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return false;
    Look(a, *ia);
    Look(b, *ib);
    const int tested = pair.m_internalTmpValue;
    return pair.m_algorithm && tested != 0 && ia->movedPass < tested && ib->movedPass < tested;
}

void FilteredDispatcher::Look(const btCollisionObject* object, ProxyInfo& info) const {
    if (info.seenPass == pass_) return;
    if (info.seenShape != object->getCollisionShape() ||
        !SameBits(info.seenPose, object->getWorldTransform())) {
        info.movedPass = pass_;
        info.seenShape = object->getCollisionShape();
        info.seenPose = object->getWorldTransform();
    }
    info.seenPass = pass_;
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
