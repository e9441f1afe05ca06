// Rays, overlaps and contacts go by the broadphase's boxes, and the step
// refreshes a static object's box only when its pose or shape changed, while
// whatever code places (static colliders, triggers, kinematic bodies, bodies
// set down while asleep, pooled objects switched on again) refreshes its own
// box where it is placed. Each case lets its scene come to rest, moves
// something the way play does, and looks for the collider with a ray, an
// overlap and, where it matters, a contact, at its new place and its old one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene_fixture.h"

namespace ss {
namespace {

// Moves its object from its Update: once, when `to` is given, or steadily at
// `velocity` once `going` is set.
class ScriptedMove : public Behaviour {
  public:
    bool going = false;
    glm::vec3 velocity{0.0f};
    void Update() override {
        if (going) transform().SetPosition(transform().position() + velocity * 0.02f);
    }
};

// A downward ray onto `at` and a small overlap there both find the object.
void ExpectFoundAt(test::PhysicsScene& s, const GameObject& object, glm::vec3 at) {
    RaycastHit hit;
    ASSERT_TRUE(s.physics().Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 2.5f, hit, true))
        << "ray at " << at.x << "," << at.y << "," << at.z;
    EXPECT_EQ(&hit.collider->gameObject(), &object) << hit.collider->gameObject().name();
    bool overlapped = false;
    for (Collider* c : s.physics().OverlapSphere(at, 0.05f))
        overlapped |= &c->gameObject() == &object;
    EXPECT_TRUE(overlapped) << "overlap at " << at.x << "," << at.y << "," << at.z;
}

// Neither finds it at its old place (something under it, the floor, may be hit).
void ExpectGoneFrom(test::PhysicsScene& s, const GameObject& object, glm::vec3 at) {
    RaycastHit hit;
    if (s.physics().Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 2.5f, hit, true)) {
        EXPECT_NE(&hit.collider->gameObject(), &object)
            << "ray still hits at " << at.x << "," << at.y << "," << at.z;
    }
    for (Collider* c : s.physics().OverlapSphere(at, 0.05f)) {
        EXPECT_NE(&c->gameObject(), &object)
            << "overlap still finds at " << at.x << "," << at.y << "," << at.z;
    }
}

struct Case {
    const char* name;
    const char* object;  // scene path of the moved collider's object
    glm::vec3 from;      // where it sat before the move
    // Builds the scene and returns the move to make once it has settled.
    std::function<std::function<void()>(test::PhysicsScene&)> build;
    // Where the object should be found afterwards (its transform by default).
    std::function<void(test::PhysicsScene&, GameObject&)> alsoCheck;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a script moves a static collider",
         "Post",
         {0, 5, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& post = s.Cube("Post", {0, 5, 0});
             return [&post] { post.transform().SetPosition({-4, 5, 0}); };
         },
         nullptr},
        {"a script moves the parent of a trigger",
         "Gate/Sensor",
         {0, 5, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& gate = s.Object("Gate", {0, 5, 0});
             s.Cube("Sensor", {0, 5, 0}, &gate.transform())
                 .GetComponent<BoxCollider>()
                 ->SetIsTrigger(true);
             return [&s, &gate] {
                 gate.transform().SetPosition({0, 5, 8});
                 // Something falling through the new place sets it off.
                 GameObject& ball = s.Ball("Drop", {0, 6, 8}, 0.1f);
                 ball.AddComponent<test::PhysicsRecorder>();
             };
         },
         [](test::PhysicsScene& s, GameObject&) {
             const auto* heard = s.scene().Find("Drop")->GetComponent<test::PhysicsRecorder>();
             EXPECT_EQ(heard->Count("trigger"), 1u);
         }},
        {"a sleeping body teleported elsewhere",
         "Ball",
         {0, 0.25f, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             GameObject& ball = s.Ball("Ball", {0, 0.25f, 0});
             return [&ball] {
                 EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
                 ball.transform().SetPosition({6, 0.25f, 0});
             };
         },
         nullptr},
        // Its box is carried over step after step while it sleeps, and must
        // follow it again from the step it wakes.
        {"a parked car asleep shoved on",
         "Car",
         {0, 0.5f, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             GameObject& car = s.Object("Car", {0, 0.5f, 0});
             Rigidbody& body = car.AddComponent<Rigidbody>();
             car.AddComponent<BoxCollider>().SetSize({1, 1, 1});
             BoxCollider& roof = car.AddComponent<BoxCollider>();  // two boxes: a compound
             roof.SetSize({0.6f, 0.4f, 0.6f});
             roof.SetCenter({0, 0.7f, 0});
             return [&body] {
                 EXPECT_TRUE(body.IsSleeping());
                 body.SetVelocity({0, 0, 20});
             };
         },
         [](test::PhysicsScene&, GameObject& car) {
             EXPECT_GT(car.transform().position().z, 3.0f);
         }},
        {"a pooled body switched on again at a new place",
         "Shell",
         {0, 0.25f, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             GameObject& shell = s.Ball("Shell", {0, 0.25f, 0});
             return [&shell] {
                 shell.SetActive(false);
                 shell.transform().SetPosition({0, 0.25f, -6});
                 shell.SetActive(true);
             };
         },
         nullptr},
        {"a pooled static pickup switched on again at a new place",
         "Coin",
         {0, 5, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& coin = s.Cube("Coin", {0, 5, 0});
             return [&coin] {
                 coin.SetActive(false);
                 coin.transform().SetPosition({7, 5, 7});
                 coin.SetActive(true);
             };
         },
         nullptr},
        {"a kinematic body moved every step",
         "Pusher",
         {0, 0.25f, 0},
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             GameObject& pusher = s.Cube("Pusher", {0, 0.25f, 0});
             pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
             auto& move = pusher.AddComponent<ScriptedMove>();
             move.velocity = {8, 0, 0};
             s.Ball("Ball", {3, 0.25f, 0}).AddComponent<test::PhysicsRecorder>();
             return [&move] { move.going = true; };
         },
         [](test::PhysicsScene& s, GameObject&) {
             // It met the ball resting in its way and pushed it on.
             GameObject& ball = *s.scene().Find("Ball");
             bool met = false;
             for (const auto& h : ball.GetComponent<test::PhysicsRecorder>()->heard) {
                 met |= h.what == "enter" && h.other == "Pusher";
             }
             EXPECT_TRUE(met);
             EXPECT_GT(ball.transform().position().x, 3.5f);
         }},
    };
    return cases;
}

TEST(PhysicsBroadphaseBoxes, ObjectsPlacedByCodeAreFoundWhereTheyAreNow) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::PhysicsScene s;
        const std::function<void()> move = c.build(s);
        s.Frames(200);  // at rest: bodies asleep, static boxes left alone
        move();
        s.Frames(25);
        GameObject* object = s.scene().Find(c.object);
        ASSERT_NE(object, nullptr);
        ExpectFoundAt(s, *object, object->transform().position());
        ExpectGoneFrom(s, *object, c.from);
        if (c.alsoCheck) c.alsoCheck(s, *object);
    }
}

}  // namespace
}  // namespace ss
