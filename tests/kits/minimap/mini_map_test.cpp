/*
 * Checks which markers the mini map counts as visible, how its centre follows a target, and how a
 * marker is removed. The map's centre is brought up to date by a frame, while the marker count
 * answers at once for the present state. Markers are found through the scene; no test hands them
 * to the map.
 */
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/scene/engine.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_marker.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MiniMapTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterKitTypes(); }
    // The component belongs to the new object in the scene, and the reference stays good while
    // that object lives.
    MiniMapMarker& Marker(const char* name, glm::vec3 at) {
        GameObject& g = engine.activeScene().CreateObject(name);
        g.transform().SetPosition(at);
        return g.AddComponent<MiniMapMarker>();
    }
    Engine engine;
};

TEST_F(MiniMapTest, FollowsItsTargetAndShowsOnlyVisibleMarkersInRange) {
    GameObject& mapObject = engine.activeScene().CreateObject("MiniMap");
    MiniMap& map = mapObject.AddComponent<MiniMap>();
    map.range = 50.0f;
    GameObject& robot = engine.activeScene().CreateObject("Robot");
    robot.transform().SetPosition({100, 0, 200});
    map.SetTarget(&robot);

    MiniMapMarker& near = Marker("near", {110, 0, 190});
    MiniMapMarker& hidden = Marker("hidden", {100, 0, 201});
    Marker("far", {0, 0, 0});
    hidden.Hide();
    engine.Frame(kFrame);

    // The centre is the target's x and z; height plays no part. From there "near" is about 14
    // units away and "far" about 224, against a range of 50.
    EXPECT_EQ(map.centre(), glm::vec2(100, 200));
    EXPECT_EQ(map.CountVisibleMarkers(), 1);
    hidden.Show();
    EXPECT_EQ(map.CountVisibleMarkers(), 2);
    near.gameObject().SetActive(false);
    EXPECT_EQ(map.CountVisibleMarkers(), 1) << "an inactive object shows no mark";

    // A target that goes away leaves the view where it was.
    engine.Destroy(robot);
    // The map lets go of a destroyed target by the next frame and keeps its last centre.
    engine.Frame(kFrame);
    EXPECT_EQ(map.target(), nullptr);
    EXPECT_EQ(map.centre(), glm::vec2(100, 200));
}

TEST_F(MiniMapTest, RemovalIsImmediateOrAfterTheFade) {
    struct Case {
        bool immediately;
        bool removedAtOnce;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        MiniMapMarker& m = Marker("enemy", {0, 0, 0});
        m.fadeTime = 0.5f;
        m.Remove(c.immediately);
        EXPECT_EQ(m.removed, c.removedAtOnce) << "immediately=" << c.immediately;
        // The fade of 0.5 s takes 30 frames; three more allow for rounding. The marker is still
        // read afterwards, so removal must not destroy the component.
        for (int i = 0; i < 33; ++i) engine.Frame(kFrame);
        EXPECT_TRUE(m.removed) << "immediately=" << c.immediately;
        EXPECT_FALSE(m.visible());
    }
}

TEST_F(MiniMapTest, RemoveIsReachableByName) {
    MiniMapMarker& m = Marker("enemy", {0, 0, 0});
    Value args[] = {Value(true)};
    // The same operation reached through reflection, with its argument wrapped in a Value. It
    // depends on the registration done in SetUp.
    CallResult r = CallOperation(m, "Remove", args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(m.removed);
}

}  // namespace
}  // namespace ss::test
