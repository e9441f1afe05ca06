#pragma once
// Scenes for the physics component tests: an engine stepping at 50 frames a
// second (one fixed step a frame) and a behaviour that records what it hears.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace ss::test {

class PhysicsRecorder : public Behaviour {
  public:
    struct Heard {
        std::string what;       // "enter", "exit", "trigger", "particle"
        std::string other;      // the other object's name
        std::string otherBody;  // collision: the name of the other's rigid body object
    };
    std::vector<Heard> heard;
    std::function<void(const std::string& what, GameObject& other)> onEvent;

    void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
    void OnCollisionExit(const Collision& c) override { Record("exit", c); }
    void OnTriggerEnter(Collider& other) override { Note("trigger", other.gameObject(), ""); }
    void OnTriggerExit(Collider& other) override { Note("trigger exit", other.gameObject(), ""); }
    void OnParticleCollision(GameObject& struck) override { Note("particle", struck, ""); }

    // Matches the whole string, so "trigger" does not count "trigger exit" entries.
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (const Heard& h : heard) n += h.what == what;
        return n;
    }

  private:
    void Record(const std::string& what, const Collision& c) {
        // A collider without a rigid body, such as a wall, gives an empty body name.
        Note(what, *c.gameObject, c.rigidbody ? c.rigidbody->gameObject().name() : "");
    }
    void Note(const std::string& what, GameObject& other, const std::string& body) {
        // Stored before the handler runs, since a handler may destroy the other object and its
        // name must be read first.
        heard.push_back({what, other.name(), body});
        if (onEvent) onEvent(what, other);
    }
};

class PhysicsScene {
  public:
    // In seconds, so Frames(50) simulates one second.
    static constexpr double kFrame = 0.02;

    Scene& scene() { return engine.activeScene(); }
    PhysicsService& physics() { return PhysicsService::Of(scene()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    GameObject& Object(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
        GameObject& g = scene().CreateObject(name, parent);
        g.transform().SetPosition(position);
        return g;
    }
    GameObject& Floor() {
        GameObject& g = Object("Floor", {0, -0.5f, 0});
        g.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        return g;
    }
    GameObject& Wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& g = Object(name, position);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
    // A half-metre static box, on its own or under a parent.
    GameObject& Cube(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
        GameObject& g = Object(name, position, parent);
        g.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        return g;
    }
    GameObject& Ball(const std::string& name, glm::vec3 position, float radius = 0.25f) {
        GameObject& g = Object(name, position);
        g.AddComponent<Rigidbody>();
        g.AddComponent<SphereCollider>().SetRadius(radius);
        return g;
    }

    Engine engine;
};

}  // namespace ss::test
