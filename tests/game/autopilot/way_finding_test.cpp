// The autopilot's path query lives with the scene whose navigation mesh it
// reads: it is the scene's, made again whenever that scene installs another
// mesh, and a new scene (whatever address its mesh gets) has a query of its
// own. The robot walks the mesh to an enemy behind the buildings throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/autopilot/pilot_touch.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/pilot_paths.h"
#include "game/combat/zombie_ai.h"
#include "game/level/game_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::Autopilot;
using game::PilotPaths;
using game::PilotTouch;

// Level 2 with its story read, the robot at the crossing of the avenues and
// a zombie that stands still 100 m off, 45 degrees to the right: among the
// buildings, so the robot walks the mesh to it.
void StandBeforeAZombie(GameplayTest& t) {
    ASSERT_TRUE(t.Load(1));
    t.CloseStory();
    GameObject& robot = *t.gm().robotPlayer;
    robot.transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    t.Frames(2);
    Transform* templ = t.gm().enemies.at(3).get();
    ASSERT_NE(templ, nullptr);
    const float a = glm::radians(45.0f);
    GameObject& zombie = t.engine().Instantiate(templ->gameObject(),
                                                100.0f * glm::vec3(std::sin(a), 0.0f, std::cos(a)),
                                                glm::quat(1, 0, 0, 0));
    zombie.GetComponent<game::ZombieAI>()->SetEnabled(false);
    t.Frames(1);
}

void Play(GameplayTest& t, Autopilot& pilot, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        std::vector<PilotTouch> touches;
        pilot.Decide(t.engine(), touches);
        for (const PilotTouch& touch : touches) app::SendPilotTouch(t.engine(), touch);
        t.Frames(1);
    }
}

// The scene's query was made for the mesh it has now.
void ExpectQueryOfTheMeshNow(Scene& scene) {
    const NavWorld* nav = scene.FindService<NavWorld>();
    ASSERT_NE(nav, nullptr);
    const PilotPaths* paths = scene.FindService<PilotPaths>();
    ASSERT_NE(paths, nullptr) << "the robot never walked the mesh";
    EXPECT_EQ(paths->madeForInstall(), nav->meshInstalls());
}

NavMeshSurface& SurfaceOf(Scene& scene) {
    NavMeshSurface* surface = nullptr;
    scene.ForEachObject([&](GameObject& g) {
        // The district the level plays in; the others stand switched off.
        if (NavMeshSurface* s = g.GetComponent<NavMeshSurface>(); s && s->isActiveAndEnabled())
            surface = s;
    });
    EXPECT_NE(surface, nullptr);
    return *surface;
}

TEST(AutopilotWayFinding, ItsPathQueryBelongsToTheSceneAndFollowsEveryMeshItInstalls) {
    GameplayTest t;
    StandBeforeAZombie(t);
    Autopilot pilot(2);
    auto walked = [&](double seconds) {
        const glm::vec3 from = t.gm().robotPlayer->transform().position();
        Play(t, pilot, seconds);
        return glm::distance(t.gm().robotPlayer->transform().position(), from);
    };
    EXPECT_GT(walked(3.0), 3.0f);
    ExpectQueryOfTheMeshNow(t.engine().activeScene());

    // The level's mesh put in again, twice: the second new mesh may well
    // take the first one's freed place.
    NavWorld& nav = *t.engine().activeScene().FindService<NavWorld>();
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        const uint64_t before = nav.meshInstalls();
        NavMeshSurface& surface = SurfaceOf(t.engine().activeScene());
        surface.SetEnabled(false);
        surface.SetEnabled(true);
        ASSERT_EQ(nav.meshInstalls(), before + 1);
        ASSERT_NE(nav.mesh(), nullptr);
        EXPECT_GT(walked(1.0), 1.0f);
        ExpectQueryOfTheMeshNow(t.engine().activeScene());
    }

    // The scene loaded again: the old scene's query went with it, and the
    // same pilot walks the new scene's mesh with that scene's own query.
    StandBeforeAZombie(t);
    Scene& scene = t.engine().activeScene();
    EXPECT_EQ(scene.FindService<PilotPaths>(), nullptr);
    EXPECT_GT(walked(3.0), 3.0f);
    ExpectQueryOfTheMeshNow(scene);
}

}  // namespace
}  // namespace ss::test
