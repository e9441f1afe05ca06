// The step's pose exchange reads only transforms whose change stamps moved.
// These are the moves it must still see: each case builds a small scene,
// lets it come to rest (so that nothing is exchanged any more), moves
// something the way play does, and checks where the world has the collider.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene_fixture.h"

namespace ss {
namespace {

// Moves its object once, from its Update, a given number of frames in.
class MovesLater : public Behaviour {
  public:
    int framesLeft = 0;
    glm::vec3 to{0.0f};
    void Update() override {
        if (framesLeft > 0 && --framesLeft == 0) transform().SetPosition(to);
    }
};

// Only this collider, nothing else, touches a small sphere at `at`.
void ExpectColliderAt(test::PhysicsScene& s, const GameObject& object, glm::vec3 at) {
    const std::vector<Collider*> near = s.physics().OverlapSphere(at, 0.05f);
    ASSERT_EQ(near.size(), 1u) << "at " << at.x << "," << at.y << "," << at.z;
    EXPECT_EQ(&near[0]->gameObject(), &object);
}

void ExpectNothingAt(test::PhysicsScene& s, glm::vec3 at) {
    EXPECT_TRUE(s.physics().OverlapSphere(at, 0.05f).empty())
        << "at " << at.x << "," << at.y << "," << at.z;
}

struct Case {
    const char* name;
    // Builds the scene and returns the move to make once it has settled.
    std::function<std::function<void()>(test::PhysicsScene&)> build;
    std::function<void(test::PhysicsScene&)> check;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a moved parent moves a static child collider",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& shelf = s.Object("Shelf", {0, 5, 0});
             s.Cube("Jar", {0, 6, 0}, &shelf.transform());
             return [&s] { s.scene().Find("Shelf")->transform().SetPosition({10, 5, 0}); };
         },
         [](test::PhysicsScene& s) {
             ExpectColliderAt(s, *s.scene().Find("Shelf/Jar"), {10, 6, 0});
             ExpectNothingAt(s, {0, 6, 0});
         }},
        {"a grandparent turned carries a static collider round",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& base = s.Object("Base", {0, 5, 0});
             GameObject& arm = s.Object("Arm", {0, 5, 0}, &base.transform());
             s.Cube("Lamp", {3, 5, 0}, &arm.transform());
             return [&s] {
                 s.scene().Find("Base")->transform().SetRotation(EulerDegrees({0, 90, 0}));
             };
         },
         [](test::PhysicsScene& s) {
             // +X turned 90 degrees about up goes to -Z.
             ExpectColliderAt(s, *s.scene().Find("Base/Arm/Lamp"), {0, 5, -3});
             ExpectNothingAt(s, {3, 5, 0});
         }},
        {"a parent rescaled rebuilds a static child collider",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& crate = s.Object("Crate", {0, 5, 0});
             s.Cube("Slat", {0, 5, 0}, &crate.transform());
             return [&s] { s.scene().Find("Crate")->transform().SetLocalScale({8, 8, 8}); };
         },
         [](test::PhysicsScene& s) {
             // 0.5 wide scaled by 8 reaches 2 from the centre.
             ExpectColliderAt(s, *s.scene().Find("Crate/Slat"), {0, 5, 1.9f});
         }},
        {"a collider at rest moved from a script after many frames",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& post = s.Cube("Post", {0, 5, 0});
             auto& mover = post.AddComponent<MovesLater>();
             mover.to = {-4, 5, 0};
             return [&mover] { mover.framesLeft = 2; };
         },
         [](test::PhysicsScene& s) {
             ExpectColliderAt(s, *s.scene().Find("Post"), {-4, 5, 0});
             ExpectNothingAt(s, {0, 5, 0});
         }},
        {"a child moved on a kinematic body that stays put",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& cart = s.Object("Cart", {0, 5, 0});
             cart.AddComponent<Rigidbody>().SetIsKinematic(true);
             GameObject& arm = s.Object("Arm", {0, 5, 0}, &cart.transform());
             s.Cube("Hand", {2, 5, 0}, &arm.transform());
             return [&s] { s.scene().Find("Cart/Arm")->transform().SetLocalPosition({0, 3, 0}); };
         },
         [](test::PhysicsScene& s) {
             ExpectColliderAt(s, *s.scene().Find("Cart/Arm/Hand"), {2, 8, 0});
             ExpectNothingAt(s, {2, 5, 0});
         }},
        {"a body's parent moved takes the body and its child collider along",
         [](test::PhysicsScene& s) -> std::function<void()> {
             GameObject& lift = s.Object("Lift", {0, 5, 0});
             GameObject& cab = s.Object("Cab", {0, 5, 0}, &lift.transform());
             cab.AddComponent<Rigidbody>().SetIsKinematic(true);
             s.Cube("Button", {1, 5, 0}, &cab.transform());
             return [&s] { s.scene().Find("Lift")->transform().SetPosition({0, 9, 0}); };
         },
         [](test::PhysicsScene& s) {
             ExpectColliderAt(s, *s.scene().Find("Lift/Cab/Button"), {1, 9, 0});
             ExpectNothingAt(s, {1, 5, 0});
         }},
        {"a sleeping body set somewhere else wakes and falls from there",
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             s.Ball("Ball", {0, 0.25f, 0});
             return [&s] {
                 GameObject& ball = *s.scene().Find("Ball");
                 EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
                 ball.transform().SetPosition({5, 3, 0});
             };
         },
         [](test::PhysicsScene& s) {
             GameObject& ball = *s.scene().Find("Ball");
             EXPECT_FALSE(ball.GetComponent<Rigidbody>()->IsSleeping());
             // It left the set pose downwards, and its transform came along.
             EXPECT_LT(ball.transform().position().y, 2.5f);
             EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-3f);
             ExpectColliderAt(s, ball, ball.transform().position());
         }},
        {"a sleeping body knocked by another follows in its transform",
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             s.Ball("Ball", {0, 0.25f, 0});
             return [&s] {
                 EXPECT_TRUE(s.scene().Find("Ball")->GetComponent<Rigidbody>()->IsSleeping());
                 GameObject& shot = s.Ball("Shot", {-3, 0.25f, 0});
                 shot.GetComponent<Rigidbody>()->SetVelocity({15, 0, 0});
             };
         },
         [](test::PhysicsScene& s) {
             GameObject& ball = *s.scene().Find("Ball");
             EXPECT_GT(ball.transform().position().x, 0.5f);
             ExpectColliderAt(s, ball, ball.transform().position());
         }},
        {"a child collider of a falling body keeps its place on the body",
         [](test::PhysicsScene& s) -> std::function<void()> {
             s.Floor();
             GameObject& crate = s.Object("Crate", {0, 0.5f, 0});
             crate.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
             crate.AddComponent<BoxCollider>();
             s.Cube("Flag", {0, 3, 0}, &crate.transform());
             return [&s] { s.scene().Find("Crate")->transform().SetPosition({0, 6, 0}); };
         },
         [](test::PhysicsScene& s) {
             GameObject& crate = *s.scene().Find("Crate");
             const glm::vec3 at = crate.transform().position();
             EXPECT_LT(at.y, 5.5f);
             ExpectColliderAt(s, *s.scene().Find("Crate/Flag"), at + glm::vec3(0, 2.5f, 0));
         }},
    };
    return cases;
}

TEST(PhysicsPoseExchange, MovesMadeAfterTheWorldCameToRestReachIt) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::PhysicsScene s;
        const std::function<void()> move = c.build(s);
        s.Frames(200);  // at rest: bodies asleep, nothing exchanged
        move();
        s.Frames(20);
        c.check(s);
    }
}

}  // namespace
}  // namespace ss
