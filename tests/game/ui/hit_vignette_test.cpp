// The hit glow and its marker: which way the marker points for a hit from
// each side of the player as the camera sees it, where on the edge it sits,
// and that a hit with no known place shows the glow alone.
#include "game/ui/hit_vignette.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_manager.h"
#include "kits/camera/follow_camera.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::EdgeMark;
using game::HitDirectionOnScreen;
using game::MarkOnEdge;
using game::ScreenEdge;

TEST(HitMarker, PointsTowardTheSourceAsTheCameraSeesIt) {
    const glm::vec3 player{10, 0, 10};
    struct Case {
        const char* what;
        glm::vec3 forward, right;  // the camera's axes
        glm::vec3 source;
        glm::vec2 expected;
    };
    const glm::vec3 north{0, 0, 1}, east{1, 0, 0}, south{0, 0, -1}, west{-1, 0, 0};
    // A camera looking down at the player: its forward axis dips; only the
    // ground plane counts.
    const glm::vec3 tilted = glm::normalize(glm::vec3(0, -0.5f, 1));
    const Case cases[] = {
        {"ahead", north, east, player + glm::vec3(0, 0, 30), {0, 1}},
        {"behind", north, east, player + glm::vec3(0, 0, -30), {0, -1}},
        {"left", north, east, player + glm::vec3(-30, 0, 0), {-1, 0}},
        {"right", north, east, player + glm::vec3(30, 0, 0), {1, 0}},
        {"higher up, still ahead", tilted, east, player + glm::vec3(0, 25, 30), {0, 1}},
        // Turned to look east: the north is on the left, the south on the right.
        {"camera east, source north", east, south, player + glm::vec3(0, 0, 30), {-1, 0}},
        {"camera east, source south", east, south, player + glm::vec3(0, 0, -30), {1, 0}},
        {"camera east, source west", east, south, player + glm::vec3(-30, 0, 0), {0, -1}},
        {"behind and to the right",
         north,
         east,
         player + glm::vec3(20, 0, -20),
         {0.70710677f, -0.70710677f}},
        {"camera west, source north", west, north, player + glm::vec3(0, 0, 30), {1, 0}},
        // Straight overhead has no side: it reads as ahead rather than nowhere.
        {"overhead", north, east, player + glm::vec3(0, 40, 0), {0, 1}},
        {"on the player", north, east, player, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 d = HitDirectionOnScreen(player, c.forward, c.right, c.source);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
    }
}

TEST(HitMarker, SitsWhereTheDirectionLeavesTheScreenOnThatEdge) {
    const glm::vec2 half{570, 290};  // a 1280 x 720 screen less the inset
    struct Case {
        glm::vec2 direction;
        ScreenEdge edge;
        glm::vec2 position;
    };
    const Case cases[] = {
        {{0, 1}, ScreenEdge::Top, {0, 290}},
        {{0, -1}, ScreenEdge::Bottom, {0, -290}},
        {{-1, 0}, ScreenEdge::Left, {-570, 0}},
        {{1, 0}, ScreenEdge::Right, {570, 0}},
        // 45 degrees on a wide screen crosses the top edge first.
        {glm::normalize(glm::vec2(1, 1)), ScreenEdge::Top, {290, 290}},
        {glm::normalize(glm::vec2(-3, -1)), ScreenEdge::Left, {-570, -190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
        const EdgeMark m = MarkOnEdge(c.direction, half);
        EXPECT_EQ(m.edge, c.edge);
        EXPECT_NEAR(m.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(m.position.y, c.position.y, 1e-3f);
    }
}

// The shipped gameplay scene: a hit noted from a place left of the robot, as
// the main camera looks, puts the left chevron on the left edge and turns it
// to the top when the camera turns that way; a hit with no place noted hides
// the marker and keeps the glow.
TEST(HitMarker, InTheGameplaySceneAHitFromTheLeftMarksTheLeftEdge) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    t.Frames(2);
    game::GameManager& gm = t.gm();
    GameObject& warning = gm.warning->gameObject();
    auto* vignette = warning.GetComponent<game::HitVignette>();
    ASSERT_NE(vignette, nullptr);
    GameObject& marker = t.Object("/Canvas/HUD/GeneralUI/Warning/Marker");
    auto* markerImage = marker.GetComponent<Image>();
    auto* markerBox = marker.GetComponent<RectTransform>();
    EXPECT_FALSE(warning.activeSelf());

    const Transform& camera = gm.mainCamera->transform();
    const glm::vec3 robot = gm.activePlayer->transform().position();
    glm::vec3 left = camera.right() * -40.0f;
    left.y = 0.0f;
    gm.NoteHitSource(robot + left);
    gm.ReducePlayerHealth(1.0f);
    t.Frames(1);
    ASSERT_TRUE(warning.activeSelf());
    EXPECT_TRUE(vignette->markerShown());
    EXPECT_TRUE(marker.activeInHierarchy());
    EXPECT_EQ(markerImage->sprite, "hit_marker_left");
    EXPECT_LT(markerBox->anchoredPosition.x, -400.0f);
    EXPECT_NEAR(markerBox->anchoredPosition.y, 0.0f, 40.0f);
    // The glow is the edge picture, not a flat wash over the whole screen.
    EXPECT_EQ(warning.GetComponent<Image>()->sprite, "hit_vignette");

    // The camera turns left (the follow camera would, as the robot turns):
    // the same shooter is now ahead.
    // Held there: the follow camera would swing back behind the robot.
    gm.mainCamera->GetComponent<FollowCamera>()->SetEnabled(false);
    Transform& cam = gm.mainCamera->transform();
    const glm::vec3 look = glm::normalize(left);
    cam.SetRotation(glm::quatLookAtLH(look, glm::vec3(0, 1, 0)));
    cam.SetPosition(robot - look * 14.0f + glm::vec3(0, 8, 0));
    t.Frames(1);
    EXPECT_EQ(markerImage->sprite, "hit_marker_up");
    EXPECT_GT(markerBox->anchoredPosition.y, 200.0f);

    // A hit with no place noted: glow alone.
    gm.ReducePlayerHealth(1.0f);
    t.Frames(1);
    EXPECT_TRUE(warning.activeSelf());
    EXPECT_FALSE(vignette->markerShown());
    EXPECT_FALSE(marker.activeSelf());
    // 2 s after the last hit the glow goes.
    t.Advance(2.1);
    EXPECT_FALSE(warning.activeSelf());
}

}  // namespace
}  // namespace ss::test
