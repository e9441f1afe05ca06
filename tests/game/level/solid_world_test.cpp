// The city the robot walks in, from the shipped content: the ground is there
// before any level starts, buildings stop the robot, and the district's edge
// keeps it inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/triangle_mesh.h"
#include "engine/render/components/mesh_renderer.h"
#include "game/level/game_manager.h"
#include "kits/camera/follow_camera.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

// Faces the robot along `heading` (degrees about +Y, 0 = +Z), puts the camera
// behind it so the stick's forward is that heading, and walks for `seconds`.
glm::vec3 Walk(GameplayTest& t, glm::vec3 from, float heading, double seconds) {
    Transform& robot = t.gm().robotPlayer->transform();
    robot.SetPosition(from);
    robot.SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    t.engine().activeScene().Find("Main Camera")->GetComponent<FollowCamera>()->SnapToTarget();
    t.Frames(2);
    t.engine().input().SetAxis("Vertical", 1);
    t.Advance(seconds);
    t.engine().input().SetAxis("Vertical", 0);
    t.Frames(2);
    return robot.position();
}

// No enemy ends a walk early.
void Immortal(GameplayTest& t) {
    t.gm().playerHealth = 1e9f;
}

TEST(SolidWorld, TheRobotStandsOnTheGroundThroughTheOpeningStory) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    ASSERT_EQ(t.gm().activeLevel.get(), nullptr) << "level index 0 waits for the story";
    GameObject& robot = *t.gm().robotPlayer.get();
    ASSERT_TRUE(robot.activeInHierarchy());
    const float startY = robot.transform().position().y;
    // The story types for 9.4 s; a player may read on well past it.
    for (int second = 0; second < 30; ++second) {
        t.Advance(1.0);
        ASSERT_NEAR(robot.transform().position().y, startY, 0.05f)
            << "after " << second + 1 << " s";
    }
    EXPECT_EQ(t.gm().activeLevel.get(), nullptr);
    // The story holds the world still; once it closes the robot stands.
    t.CloseStory();
    t.Advance(1.0);
    EXPECT_NEAR(robot.transform().position().y, startY, 0.05f);
    EXPECT_TRUE(robot.GetComponent<CharacterMover>()->isGrounded());
}

TEST(SolidWorld, TheRoadColliderIsTheStreetGridAndWaitsSwitchedOff) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    MeshCollider* road = t.gm().roadCollider.get();
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(road->enabled()) << "off while the robot walks";
    std::vector<MeshRenderer*> drawn;
    road->gameObject().GetComponents(drawn);
    ASSERT_EQ(drawn.size(), 12u) << "ten roads and two centre lines";
    ASSERT_NE(road->mesh(), nullptr) << "built at load, not when a form first needs it";
    EXPECT_EQ(road->mesh()->triangleCount(), 12u * 12u);
    // Where the car rides: roads 0.1 m above the ground, the centre lines
    // 0.04 m higher.
    float top = -1;
    for (const glm::vec3& v : road->mesh()->vertices()) top = std::max(top, v.y);
    EXPECT_NEAR(top, 0.14f, 0.01f);
}

struct Layout {
    int levelIndex;
    const char* name;
    // The quay stops a walk north before the edge does.
    bool quayNorth;
};

class DistrictWalls : public ::testing::TestWithParam<Layout> {};

TEST_P(DistrictWalls, EveryEdgeKeepsTheRobotInside) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(GetParam().levelIndex));
    Immortal(t);
    struct Edge {
        glm::vec3 from;
        float heading;
        int axis;
        float sign;
    };
    // Down the avenues from 30 m inside each edge, for twice as long as the
    // way out takes.
    for (Edge e : {Edge{{0, 0, 120}, 0, 2, 1}, Edge{{0, 0, -120}, 180, 2, -1},
                   Edge{{120, 0, 0}, 90, 0, 1}, Edge{{-120, 0, 0}, 270, 0, -1}}) {
        SCOPED_TRACE("heading " + std::to_string(int(e.heading)));
        const glm::vec3 end = Walk(t, e.from, e.heading, 10.0);
        const float out = e.sign * end[e.axis];
        EXPECT_LE(out, 149.0f) << "the wall's inner face is at 150, the robot 1 m wide";
        if (!(GetParam().quayNorth && e.heading == 0)) {
            EXPECT_GE(out, 148.5f) << "walked all the way to the wall";
        }
        EXPECT_NEAR(end.y, 0.0f, 0.05f) << "on the ground";
        EXPECT_NEAR(end[2 - e.axis], 0.0f, 0.5f) << "straight along the avenue";
    }
}

TEST_P(DistrictWalls, ABuildingStopsTheRobotAtItsWall) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(GetParam().levelIndex));
    Immortal(t);
    Transform* buildings = t.gm().activeLevel->transform().Find("District/Look/Buildings");
    ASSERT_NE(buildings, nullptr);
    std::vector<MeshRenderer*> blocks;
    buildings->gameObject().GetComponents(blocks);
    ASSERT_GT(blocks.size(), 10u);

    // The first building, walking north from the middle of a street, that
    // is the first thing in the robot's way and wide enough to meet it
    // square on.
    const float radius = 1.0f;
    auto firstHit = [&](float x, float z0) {
        const MeshRenderer* hit = nullptr;
        for (const MeshRenderer* b : blocks) {
            const float south = b->offset.z - 0.5f * b->size.z;
            if (std::abs(x - b->offset.x) > 0.5f * b->size.x + radius || south < z0) continue;
            if (!hit || south < hit->offset.z - 0.5f * hit->size.z) hit = b;
        }
        return hit;
    };
    const MeshRenderer* target = nullptr;
    float streetZ = 0;
    for (const MeshRenderer* b : blocks) {
        const float south = b->offset.z - 0.5f * b->size.z;
        streetZ = std::floor(south / 60.0f) * 60.0f;
        if (b->size.x < 3 * radius || south - streetZ > 25.0f || south - streetZ < 8.0f) continue;
        if (firstHit(b->offset.x, streetZ) == b) {
            target = b;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const float face = target->offset.z - 0.5f * target->size.z;
    const glm::vec3 end = Walk(t, {target->offset.x, 0, streetZ}, 0, 8.0);
    EXPECT_LT(end.z, face - radius + 0.05f) << "not into the building";
    EXPECT_GT(end.z, face - radius - 0.3f) << "stopped against its wall";
    EXPECT_NEAR(end.x, target->offset.x, 0.5f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
}

TEST_P(DistrictWalls, EachBlockOfBuildingsIsOneBodyShapedAsDrawn) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(GetParam().levelIndex));
    for (const char* part : {"Buildings", "Trees", "Chimneys", "Quay"}) {
        Transform* object =
            t.gm().activeLevel->transform().Find(std::string("District/Look/") + part);
        if (!object) continue;
        SCOPED_TRACE(part);
        std::vector<MeshCollider*> colliders;
        object->gameObject().GetComponents(colliders);
        ASSERT_EQ(colliders.size(), 1u);
        std::vector<MeshRenderer*> drawn;
        object->gameObject().GetComponents(drawn);
        ASSERT_NE(colliders[0]->mesh(), nullptr);
        size_t boxes = 0;
        for (const MeshRenderer* r : drawn) boxes += r->shape() == PrimitiveShape::Box;
        EXPECT_GE(colliders[0]->mesh()->triangleCount(), 12 * boxes);
        EXPECT_GE(colliders[0]->mesh()->triangleCount(), 12 * drawn.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DistrictWalls,
                         ::testing::Values(Layout{4, "Garden", false}, Layout{1, "Harbour", true},
                                           Layout{2, "Downtown", false},
                                           Layout{3, "Industrial", false}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ss::test
