#include "kits/minimap/mini_map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/image.h"

#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_marker.h"
#include "kits/register_kit_types.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 200 x 200 map box with 10-unit dots around a robot at the origin, 50 m
// of world from its centre to each edge.
class MiniMapViewTest : public testing::Test {
  protected:
    MiniMapViewTest() {
        RegisterKitTypes();
        robot = &ui.scene().CreateObject("Robot");
        GameObject& mapObject = ui.scene().CreateObject("MiniMap");
        map = &mapObject.AddComponent<MiniMap>();
        map->range = 50.0f;
        GameObject& canvas = ui.MakeCanvas("Canvas");
        GameObject& box = ui.Box("View", canvas, {1000, 20, 200, 200});
        view = &box.AddComponent<MiniMapView>();
        view->map = map;
        view->maxDots = 3;
        view->dotSize = 10.0f;
    }
    void Go() {
        ui.Go();
        map->SetTarget(robot);
        Frame();
    }
    void Frame() { ui.engine.Frame(kFrame); }
    MiniMapMarker& Marker(const char* name, glm::vec3 at) {
        GameObject& g = ui.scene().CreateObject(name);
        g.transform().SetPosition(at);
        return g.AddComponent<MiniMapMarker>();
    }

    UiScene ui;
    GameObject* robot = nullptr;
    MiniMap* map = nullptr;
    MiniMapView* view = nullptr;
};

bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

TEST_F(MiniMapViewTest, DotsSitAroundTheTargetWithItsHeadingUp) {
    robot->AddComponent<MiniMapMarker>();  // the target's own mark is the arrow, not a dot
    Marker("ahead", {0, 0, 25});
    Go();
    ASSERT_EQ(view->shownDots(), 1);
    // Half the box less half a dot: 95 units from the centre to the edge.
    EXPECT_TRUE(Near(view->DotPosition(0), {0, 47.5f}));

    struct Case {
        float yaw;  // the robot's heading, degrees
        glm::vec2 dot;
        const char* what;
    };
    const Case cases[] = {
        {0, {0, 47.5f}, "ahead is up"},
        {90, {-47.5f, 0}, "turned right, the mark falls to the left"},
        {180, {0, -47.5f}, "turned round, it is behind"},
        {-90, {47.5f, 0}, "turned left, it is on the right"},
    };
    for (const Case& c : cases) {
        robot->transform().SetLocalEulerAngles({0, c.yaw, 0});
        Frame();
        EXPECT_TRUE(Near(view->DotPosition(0), c.dot))
            << c.what << ": " << view->DotPosition(0).x << ", " << view->DotPosition(0).y;
    }
}

TEST_F(MiniMapViewTest, FarMarksSitOnTheEdgeAndHiddenOnesAreNotDrawn) {
    Marker("far behind", {0, 0, -500});
    Marker("far corner", {200, 0, 100});
    MiniMapMarker& hidden = Marker("hidden", {5, 0, 5});
    hidden.Hide();
    Go();
    ASSERT_EQ(view->shownDots(), 2);
    EXPECT_TRUE(Near(view->DotPosition(0), {0, -95}));
    EXPECT_TRUE(Near(view->DotPosition(1), {95, 47.5f})) << "on the edge, in its direction";
    hidden.Show();
    Frame();
    EXPECT_EQ(view->shownDots(), 3);
}

TEST_F(MiniMapViewTest, ShowsAtMostItsDotsAndFollowsMarksThatGo) {
    MiniMapMarker* marks[] = {&Marker("a", {1, 0, 0}), &Marker("b", {2, 0, 0}),
                              &Marker("c", {3, 0, 0}), &Marker("d", {4, 0, 0})};
    Go();
    EXPECT_EQ(view->shownDots(), 3) << "the dots made at start are all there is";
    marks[0]->Remove(true);
    marks[1]->gameObject().SetActive(false);
    ui.engine.Destroy(marks[2]->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(view->shownDots(), 1);
    int active = 0;
    for (Transform* child : view->transform().children())
        active += child->gameObject().activeSelf();
    EXPECT_EQ(active, 1) << "unused dots are hidden";
}

// A mark takes its marker's shape and colour; a marker naming no shape takes
// the map's dot, also when its dot was last another marker's.
TEST_F(MiniMapViewTest, EachDotTakesItsMarkersShapeAndColour) {
    view->dotSprite = "map_dot";
    MiniMapMarker& triangle = Marker("shooter", {0, 0, 10});
    triangle.sprite = "map_triangle";
    triangle.color = {1, 0, 0, 1};
    MiniMapMarker& plain = Marker("soldier", {0, 0, 20});
    Go();
    ASSERT_EQ(view->shownDots(), 2);
    std::vector<const Image*> dots;
    for (Transform* child : view->transform().children())
        if (child->gameObject().activeSelf())
            dots.push_back(child->gameObject().GetComponent<Image>());
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->sprite, "map_triangle");
    EXPECT_EQ(dots[0]->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(dots[1]->sprite, "map_dot");
    // The shooter leaves: the soldier's mark moves into the first dot.
    triangle.Remove(true);
    Frame();
    ASSERT_EQ(view->shownDots(), 1);
    EXPECT_EQ(dots[0]->sprite, "map_dot");
    EXPECT_EQ(dots[0]->color, plain.color);
}

}  // namespace
}  // namespace ss::test
