// PhysicsService: delivering a step's events to behaviours.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/particle_system.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"

namespace ss {

namespace {

bool Present(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy() && !g->destroying();
}

// Calls `call` on each behaviour of `target` while the target and `other`
// are still there. Components are indexed afresh after each call: a handler
// may add or remove them.
template <class Other, class Call>
void ForEachBehaviour(const Ref<GameObject>& target, const Ref<Other>& other, Call&& call) {
    for (size_t i = 0; Present(target) && other; ++i) {
        const auto& components = target->components();
        if (i >= components.size()) break;
        if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) call(*b);
    }
}

// The objects told about a collider's events: its own, and the one carrying
// its rigid body when that is an ancestor.
void Receivers(Collider& c, Ref<GameObject>& own, Ref<GameObject>& body) {
    own = Ref<GameObject>(c.gameObject());
    body = nullptr;
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) {
        body = Ref<GameObject>(rb->gameObject());
    }
}

}  // namespace

void PhysicsService::SendCollision(Collider& self, Collider& other, const ContactEvent& e,
                                   bool selfIsA, bool enter) {
    Ref<GameObject> own, body;
    Receivers(self, own, body);
    const Ref<Collider> otherRef(other);
    const Ref<Collider> selfRef(self);
    for (const Ref<GameObject>& target : {own, body}) {
        if (!target) continue;
        ForEachBehaviour(target, otherRef, [&](Behaviour& b) {
            Collider* o = otherRef.get();
            Collider* s = selfRef.get();
            Collision c;
            c.gameObject = &o->gameObject();
            c.collider = o;
            c.rigidbody = o->attachedRigidbody();
            c.point = e.point;
            // The event's normal points from a to b.
            c.normal = selfIsA ? -e.normal : e.normal;
            const glm::vec3 vo = c.rigidbody ? c.rigidbody->velocity() : glm::vec3(0.0f);
            const glm::vec3 vs =
                s && s->attachedRigidbody() ? s->attachedRigidbody()->velocity() : glm::vec3(0.0f);
            c.relativeVelocity = vo - vs;
            if (enter) {
                b.OnCollisionEnter(c);
            } else {
                b.OnCollisionExit(c);
            }
        });
    }
}

void PhysicsService::SendTrigger(Collider& self, Collider& other, bool enter) {
    Ref<GameObject> own, body;
    Receivers(self, own, body);
    const Ref<Collider> otherRef(other);
    for (const Ref<GameObject>& target : {own, body}) {
        if (!target) continue;
        ForEachBehaviour(target, otherRef, [&](Behaviour& b) {
            if (enter) {
                b.OnTriggerEnter(*otherRef);
            } else {
                b.OnTriggerExit(*otherRef);
            }
        });
    }
}

void PhysicsService::DeliverContacts() {
    // The world's event list stays put until the next step, whatever the
    // handlers do; both colliders are looked up again for every event.
    const std::vector<ContactEvent>& events = world_.contactEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        const bool enter = e.kind == ContactEvent::Kind::Begin;
        Collider* a = ColliderOf(e.userA);
        Collider* b = ColliderOf(e.userB);
        if (!a || !b) continue;
        const Ref<Collider> ra(a), rb(b);
        SendCollision(*a, *b, e, true, enter);
        if (ra && rb) SendCollision(*rb, *ra, e, false, enter);
    }
}

void PhysicsService::DeliverTriggers() {
    // Entries, then exits; an exit whose other side is gone is dropped.
    for (const bool enter : {true, false}) {
        const std::vector<TriggerEvent>& events =
            enter ? world_.triggerEvents() : world_.triggerExits();
        for (size_t i = 0; i < events.size(); ++i) {
            Collider* a = ColliderOf(events[i].userA);
            Collider* b = ColliderOf(events[i].userB);
            if (!a || !b) continue;
            const Ref<Collider> ra(a), rb(b);
            SendTrigger(*a, *b, enter);
            if (ra && rb) SendTrigger(*rb, *ra, enter);
        }
    }
}

void PhysicsService::DeliverStrikes() {
    for (size_t i = 0; i < strikes_.size(); ++i) {
        const Strike s = strikes_[i];
        ParticleSystem* emitter = s.emitter.get();
        if (!emitter) continue;
        const Ref<GameObject> target(emitter->gameObject());
        ForEachBehaviour(target, s.struck, [&](Behaviour& b) {
            if (Present(s.struck)) b.OnParticleCollision(*s.struck);
        });
    }
    strikes_.clear();
}

}  // namespace ss
