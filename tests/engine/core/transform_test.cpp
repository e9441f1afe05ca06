#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace ss {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f)
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z
        << ")";
}

TEST(Transform, WorldPoseComposesThroughParents) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b", &a.transform());
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetRotation(EulerDegrees({0, 90, 0}));
    a.transform().SetLocalScale({2, 2, 2});
    b.transform().SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about up takes forward (+Z) to right (+X).
    ExpectNear(a.transform().forward(), {1, 0, 0});
    // The same turn takes right (+X) to backward (-Z).
    ExpectNear(a.transform().right(), {0, 0, -1});
    // Scale, turn, then shift: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves by 10
    // to (12, 0, 0).
    ExpectNear(b.transform().position(), {12, 0, 0});
    ExpectNear(b.transform().forward(), {1, 0, 0});
    ExpectNear(a.transform().InverseTransformPoint(b.transform().position()), {0, 0, 1});
}

TEST(Transform, ReparentingAndDetachingKeepTheWorldPose) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b");
    a.transform().SetPosition({3, 4, 5});
    a.transform().SetRotation(EulerDegrees({0, 45, 0}));
    b.transform().SetPosition({1, 1, 1});
    const glm::vec3 forward = b.transform().forward();
    // By default the local pose is recomputed so that the world pose stays, even under a parent
    // that is moved and turned.
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().forward(), forward);
    // An object with a parent is no longer a root; detaching it below brings the count back to 2.
    EXPECT_EQ(s.roots().size(), 1u);
    b.transform().SetParent(nullptr);
    ExpectNear(b.transform().position(), {1, 1, 1});
    EXPECT_EQ(s.roots().size(), 2u);
    // Without keeping the world pose the local pose stays.
    b.transform().SetLocalPosition({0, 0, 2});
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), {0, 0, 2});
}

// Every way of moving a transform, applied to the watched transform itself,
// to its parent or to its grandparent, gives the watched one a newer world
// stamp; reading poses and moving a sibling's branch leave it alone.
TEST(Transform, EveryChangeAlongTheParentsGivesANewerWorldStamp) {
    struct Change {
        const char* name;
        std::function<void(Transform& t, Transform& elsewhere)> apply;
    };
    const std::vector<Change> changes = {
        {"local position",
         [](Transform& t, Transform&) {
             t.SetLocalPosition({1, 2, 3});
         }},
        {"local rotation",
         [](Transform& t, Transform&) {
             t.SetLocalRotation(EulerDegrees({0, 30, 0}));
         }},
        {"local scale",
         [](Transform& t, Transform&) {
             t.SetLocalScale({2, 2, 2});
         }},
        {"local euler angles",
         [](Transform& t, Transform&) {
             t.SetLocalEulerAngles({10, 0, 0});
         }},
        {"world position",
         [](Transform& t, Transform&) {
             t.SetPosition({4, 0, 0});
         }},
        {"world rotation",
         [](Transform& t, Transform&) {
             t.SetRotation(EulerDegrees({0, 0, 5}));
         }},
        {"position and rotation",
         [](Transform& t, Transform&) {
             t.SetPositionAndRotation({0, 1, 0}, glm::quat(1, 0, 0, 0));
         }},
        {"world euler angles",
         [](Transform& t, Transform&) {
             t.SetEulerAngles({0, 90, 0});
         }},
        {"translate",
         [](Transform& t, Transform&) {
             t.Translate({0, 0, 1});
         }},
        {"rotate",
         [](Transform& t, Transform&) {
             t.Rotate({0, 1, 0}, 15);
         }},
        {"look at",
         [](Transform& t, Transform&) {
             t.LookAt({5, 0, 5});
         }},
        {"new parent", [](Transform& t, Transform& elsewhere) { t.SetParent(&elsewhere); }},
        {"new parent, local pose kept",
         [](Transform& t, Transform& elsewhere) { t.SetParent(&elsewhere, false); }},
    };
    for (const Change& change : changes) {
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(std::string(change.name) + " at level " + std::to_string(level));
            Engine engine;
            Scene& s = engine.activeScene();
            GameObject& grand = s.CreateObject("grand");
            GameObject& parent = s.CreateObject("parent", &grand.transform());
            GameObject& watched = s.CreateObject("watched", &parent.transform());
            GameObject& sibling = s.CreateObject("sibling", &grand.transform());
            GameObject& elsewhere = s.CreateObject("elsewhere");
            elsewhere.transform().SetPosition({0, 5, 0});
            Transform* chain[] = {&watched.transform(), &parent.transform(), &grand.transform()};

            const uint64_t before = watched.transform().worldStamp();
            (void)watched.transform().position();
            (void)watched.transform().rotation();
            (void)watched.transform().lossyScale();
            sibling.transform().SetPosition({9, 9, 9});
            elsewhere.transform().SetLocalScale({3, 3, 3});
            EXPECT_EQ(watched.transform().worldStamp(), before);

            change.apply(*chain[level], elsewhere.transform());
            const uint64_t after = watched.transform().worldStamp();
            EXPECT_GT(after, before);
            // Under its new parent, the new parent's moves count too.
            if (chain[level]->parent() == &elsewhere.transform()) {
                elsewhere.transform().SetPosition({0, 6, 0});
                EXPECT_GT(watched.transform().worldStamp(), after);
            }
        }
    }
}

TEST(Transform, ChildrenByIndexNameAndPath) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& root = s.CreateObject("Canvas");
    GameObject& pause = s.CreateObject("Pause", &root.transform());
    GameObject& btn = s.CreateObject("Resume", &pause.transform());
    EXPECT_EQ(root.transform().GetChild(0), &pause.transform());
    // An index past the end or below zero yields null rather than an error.
    EXPECT_EQ(root.transform().GetChild(1), nullptr);
    EXPECT_EQ(root.transform().GetChild(-1), nullptr);
    // Slashes descend level by level from this transform, whereas the scene's Find below takes a
    // full path from the root with a leading slash.
    EXPECT_EQ(root.transform().Find("Pause/Resume"), &btn.transform());
    EXPECT_EQ(root.transform().Find("Resume"), nullptr) << "Find looks at direct children";
    EXPECT_EQ(s.Find("/Canvas/Pause/Resume"), &btn);
    EXPECT_EQ(btn.Path(), "/Canvas/Pause/Resume");
    EXPECT_EQ(pause.transform().GetSiblingIndex(), 0);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& off = s.CreateObject("off");
    off.SetActive(false);
    GameObject& g = s.CreateObject("g");
    EXPECT_TRUE(g.activeInHierarchy());
    g.transform().SetParent(&off.transform());
    EXPECT_FALSE(g.activeInHierarchy());
    // The object's own flag is untouched, which is why detaching it is enough to make it active
    // again.
    EXPECT_TRUE(g.activeSelf());
    g.transform().SetParent(nullptr);
    EXPECT_TRUE(g.activeInHierarchy());
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (glm::vec3 e :
         {glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        const glm::quat q = EulerDegrees(e);
        const glm::quat back = EulerDegrees(ToEulerDegrees(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
}

// Two axes at once tell the order apart: roll 90 then yaw 90 differs from
// yaw 90 then roll 90. Z, then X, then Y about the world's axes: the forward
// (0, 0, 1) rolled about Z stays put and the yaw takes it to (1, 0, 0); the
// right (1, 0, 0) rolls up to (0, 1, 0), which the yaw leaves alone.
TEST(Transform, EulerAnglesApplyRollThenPitchThenYaw) {
    struct Case {
        glm::vec3 euler, v, expected;
    };
    for (const Case& c : {
             Case{{0, 90, 90}, {0, 0, 1}, {1, 0, 0}},
             Case{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
             // Pitch 90 tips the forward down to (0, -1, 0); yaw leaves it.
             Case{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
             // The up (0, 1, 0) pitched becomes the forward, then yawed to the right.
             Case{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
             // Roll then pitch: the right rolls up and the pitch tips it forward.
             Case{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
         }) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        ExpectNear(EulerDegrees(c.euler) * c.v, c.expected);
    }
}

}  // namespace
}  // namespace ss
