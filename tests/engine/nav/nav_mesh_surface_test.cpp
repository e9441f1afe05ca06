#include "engine/nav/nav_mesh_surface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_content_bake.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/nav/nav_test_helpers.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/content_build_list.h"
#include "engine/scene/content_files.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
// The test directory is supplied by the build as a macro.
const fs::path kFixture = fs::path(STEELSTRIDE_TEST_DIR) / "fixtures/nav/district";

// A copy of the district content that a test may write mesh files into.
fs::path CopyOfFixture() {
    const fs::path dir = navtest::TempPath("content");
    // The copy has the same name in each test, so a mesh file left by an earlier one has to go
    // first, or the scene would load it.
    fs::remove_all(dir);
    fs::copy(kFixture, dir, fs::copy_options::recursive);
    return dir;
}

class NavMeshSurfaceTest : public ::testing::Test {
  protected:
    // Loads the district and runs frames until its mesh is in place.
    // The content folder doubles as the folder of baked files.
    void LoadDistrict(const fs::path& content) {
        engine.scenes().SetContentRoot(content);
        engine.scenes().SetBakedRoot(content);
        ASSERT_TRUE(engine.scenes().LoadSceneNow("District")) << engine.scenes().lastError();
        NavWorld& w = world();
        for (int i = 0; i < 20000 && (w.loading() || !w.mesh()); ++i) {
            engine.Frame(kFrame);
            if (w.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(w.mesh(), nullptr) << w.error();
    }
    NavWorld& world() { return engine.activeScene().Service<NavWorld>(); }
    NavAgent& walker() {
        GameObject* g = engine.activeScene().Find("Walker");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<NavAgent>();
    }
    // The walker goes round the block to the far side.
    void WalkAcross() {
        NavAgent& agent = walker();
        ASSERT_TRUE(agent.isOnNavMesh());
        EXPECT_EQ(agent.speed(), 5.0f);
        ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
        bool throughBlock = false;
        for (int i = 0; i < 20 * 60 && agent.remainingDistance() + !agent.hasPath() > 0.3f; ++i) {
            engine.Frame(kFrame);
            const glm::vec3 p = agent.transform().position();
            if (std::abs(p.x) < 5 && std::abs(p.z) < 8) throughBlock = true;
        }
        const glm::vec3 p = agent.transform().position();
        EXPECT_NEAR(p.x, 10, 0.3f);
        EXPECT_NEAR(p.z, 0, 0.3f);
        EXPECT_FALSE(throughBlock);
    }

    Engine engine;
};

TEST_F(NavMeshSurfaceTest, BakesAtLoadWhenItsFileIsMissing) {
    // Opened before the load, because the message is logged while the scene loads.
    log::Capture capture;
    LoadDistrict(kFixture);
    EXPECT_TRUE(capture.Contains("navmesh/district.navmesh': cannot open it; baking instead"));
    WalkAcross();

    // The trigger and the switched-off box were left out; the block's top
    // is its own island.
    NavQuery query(*world().mesh());
    // The range is small in height, so the floor at 0, the hidden box's top at 2 and the block's
    // top at 10 can't be mistaken for one another.
    const glm::vec3 probe(0.3f, 0.5f, 0.3f);
    EXPECT_TRUE(query.FindNearest({-10, 0, -10}, probe, nullptr)) << "floor under the trigger";
    EXPECT_TRUE(query.FindNearest({-10, 0, 10}, probe, nullptr)) << "floor under the hidden box";
    EXPECT_FALSE(query.FindNearest({-10, 2, 10}, probe, nullptr)) << "top of the hidden box";
    EXPECT_TRUE(query.FindNearest({0, 10, 0}, probe, nullptr)) << "top of the block";
}

TEST_F(NavMeshSurfaceTest, ToolBakesTheFileAndTheSceneLoadsIt) {
    const fs::path content = CopyOfFixture();
    {
        log::Capture quiet;
        const ContentFiles files(content);
        BuildList list;
        ContentErrors errors;
        ASSERT_TRUE(list.Load(files, errors));
        NavContentBakeReport report;
        ASSERT_TRUE(BakeSceneNavMeshes(engine, files, *list.Find("District"), content, report))
            << (report.errors.empty() ? "" : report.errors[0]);
        EXPECT_EQ(report.written, 1);
        ASSERT_EQ(report.lines.size(), 2u);
        EXPECT_EQ(report.lines[0],
                  "District /District: left out '/District/Ball', a walkable collider without "
                  "triangles");
        EXPECT_NE(report.lines[1].find("District /District: "), std::string::npos)
            << report.lines[1];
        EXPECT_NE(report.lines[1].find("-> navmesh/district.navmesh"), std::string::npos);
    }
    const fs::path file = content / "navmesh/district.navmesh";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(NavMeshFile::Load(file.string()).ok());

    // The baked file is read as the district switches on: the mesh is there
    // before the first frame, with no thread to wait for.
    log::Capture capture;
    engine.scenes().SetContentRoot(content);
    engine.scenes().SetBakedRoot(content);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("District")) << engine.scenes().lastError();
    EXPECT_NE(world().mesh(), nullptr);
    EXPECT_FALSE(world().loading());
    EXPECT_FALSE(capture.Contains("baking instead"));
    WalkAcross();
}

TEST_F(NavMeshSurfaceTest, RepeatableRunBakesAMissingFileAtOnce) {
    // Where runs repeat frame for frame the fallback bake cannot finish on a
    // thread at a moment of its own: the mesh is there when the district is.
    engine.scenes().SetRepeatableLoads(500);
    log::Capture capture;
    engine.scenes().SetContentRoot(kFixture);
    engine.scenes().SetBakedRoot(kFixture);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("District")) << engine.scenes().lastError();
    EXPECT_TRUE(capture.Contains((kFixture / "navmesh/district.navmesh").string() +
                                 "': cannot open it; baking instead"));
    EXPECT_NE(world().mesh(), nullptr);
    EXPECT_FALSE(world().loading());
    WalkAcross();
}

TEST_F(NavMeshSurfaceTest, BrokenFileIsNamedAndTheMeshBakedInstead) {
    const fs::path content = CopyOfFixture();
    // An output stream doesn't create missing folders, so the folder has to exist before the file
    // is opened.
    fs::create_directories(content / "navmesh");
    {
        std::ofstream out(content / "navmesh/district.navmesh", std::ios::binary);
        out << "SSNM\x01\0\0\0 damaged";
    }
    log::Capture capture;
    LoadDistrict(content);
    // The log must give the full path of the broken file, so that the user can find it.
    EXPECT_TRUE(capture.Contains((content / "navmesh/district.navmesh").string()));
    EXPECT_TRUE(capture.Contains("baking instead"));
    WalkAcross();
}

// Levels whose mesh files carry a correct checksum over a tile made to crash
// Detour's queries: the level must bake its mesh as if the file were missing.
TEST_F(NavMeshSurfaceTest, ACraftedFileIsRefusedAndTheLevelBakesInstead) {
    const struct {
        const char* folder;
        const char* fault;
    } cases[] = {
        {"nav_game_segv_passfilter",
         "tile 11: search tree node 5: names no polygon; baking instead"},
        {"nav_game_detail_null", "tile 24: detail mesh 0: has no triangles; baking instead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path content = fs::path(STEELSTRIDE_TEST_DIR) / "fixtures/content" / c.folder;
        log::Capture capture;
        LoadDistrict(content);
        EXPECT_TRUE(capture.Contains(c.fault));
        WalkAcross();
    }
}

TEST_F(NavMeshSurfaceTest, MeshFileOutsideTheContentIsRefused) {
    const fs::path content = CopyOfFixture();
    const fs::path scene = content / "scenes/district.json";
    std::ifstream in(scene);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    text.replace(text.find("navmesh/district.navmesh"), 24, "../outside.navmesh");
    std::ofstream(scene) << text;

    log::Capture capture;
    LoadDistrict(content);
    EXPECT_TRUE(capture.Contains("meshFile: '../outside.navmesh' leaves the content folder"));
    EXPECT_TRUE(capture.Contains("'/District/Ball' has no triangles to bake; left out"));
    WalkAcross();

    NavContentBakeReport report;
    const ContentFiles files(content);
    BuildList list;
    ContentErrors errors;
    ASSERT_TRUE(list.Load(files, errors));
    EXPECT_FALSE(BakeSceneNavMeshes(engine, files, *list.Find("District"), content, report));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("leaves the content folder"), std::string::npos);
    EXPECT_FALSE(fs::exists(content.parent_path() / "outside.navmesh"));
}

}  // namespace
}  // namespace ss
