/*
 * Builds physics test scenes and runs them while collecting events. AddFloor and AddBody each
 * create a body and then attach one collider to it, and StepAndRecord gathers what the following
 * steps report.
 */
#pragma once
// Small worlds the physics tests build on.
#include <vector>

#include "engine/physics/physics_world.h"

namespace ss::test {

// A static floor box whose top face is at y = 0.
inline BodyId AddFloor(PhysicsWorld& world, glm::vec3 halfExtents = {50, 0.5f, 50},
                       glm::vec3 center = {0, -0.5f, 0}, uint64_t userId = 1) {
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.position = center;
    const BodyId floor = world.CreateBody(desc);
    ColliderDesc box;
    box.shape = ShapeDesc::Box(halfExtents);
    // The user id goes on the collider alone; the floor's body keeps its default.
    box.userId = userId;
    world.AddCollider(floor, box);
    return floor;
}

// Both ids are needed because tests address motion by body and switches or events by collider.
struct Made {
    BodyId body;
    ColliderId collider;
};

inline Made AddBody(PhysicsWorld& world, BodyType type, glm::vec3 position, ShapeDesc shape,
                    bool trigger = false, uint64_t userId = 0, float mass = 1.0f) {
    BodyDesc desc;
    desc.type = type;
    desc.position = position;
    desc.mass = mass;
    desc.userId = userId;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc collider;
    collider.shape = std::move(shape);
    collider.isTrigger = trigger;
    collider.userId = userId;
    return {body, world.AddCollider(body, collider)};
}

// Every contact and trigger event of `steps` steps, in order.
struct Recorded {
    std::vector<ContactEvent> contacts;
    std::vector<TriggerEvent> triggers;
    // Runs parallel to contacts: contactSteps[i] is the step count at which contacts[i] was read.
    std::vector<uint64_t> contactSteps;
};

inline Recorded StepAndRecord(PhysicsWorld& world, int steps) {
    Recorded r;
    for (int i = 0; i < steps; ++i) {
        // The event lists are read after each single step, so several steps add up in order.
        world.Step();
        for (const ContactEvent& e : world.contactEvents()) {
            r.contacts.push_back(e);
            r.contactSteps.push_back(world.stepCount());
        }
        for (const TriggerEvent& e : world.triggerEvents()) r.triggers.push_back(e);
    }
    return r;
}

}  // namespace ss::test
