// Navigation mesh files made to break Detour: each carries a correct
// checksum and one damaged field inside a tile. The reader must refuse them
// (naming the fault) or load them into a mesh that answers queries safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_query.h"
#include "engine/scene/scene_manager.h"

namespace ss {
namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures" / "nav" / "hostile";

// Probes the whole district: every query Detour answers walks the tiles the
// file described.
void QueryEverywhere(const NavMesh& mesh) {
    NavQuery query(mesh);
    std::vector<glm::vec3> corners;
    for (float x = -16; x <= 16; x += 4)
        for (float z = -16; z <= 16; z += 4) {
            glm::vec3 nearest;
            query.FindNearest({x, 0, z}, {2, 4, 2}, &nearest);
            query.FindPath({-12, 0, -12}, {x, 0, z}, {2, 4, 2}, &corners);
        }
}

TEST(NavHostileFiles, EachIsRefusedWithItsFaultOrLoadsSafely) {
    // What each file's reason must say; "" for the one sound file.
    const std::map<std::string, std::string> expected = {
        {"nav_crash1_detail_no_tris.navmesh", "detail mesh 0: has no triangles"},
        {"nav_fuzz_detail_no_outline.navmesh",
         "tile 8: detail mesh 2: has no edge on its polygon's outline"},
        {"nav_fuzz_own_neighbour.navmesh", "tile 8: polygon 0: is its own neighbour"},
        {"nav_hand_bits_overflow.navmesh", "bits of a polygon id, more than 22"},
        {"nav_hand_tile_x_intmin.navmesh", "tile 0: grid position (-2147483648, 0, layer 0)"},
        {"nav_min_detail_null.navmesh", "tile 24: detail mesh 0: has no triangles"},
        {"nav_min_detailedges_overflow.navmesh", "tile 8: detail mesh 0: has a triangle corner"},
        {"nav_min_findpath_hang.navmesh", "tile 13: a vertex out of range"},
        {"nav_min_passfilter_overflow.navmesh", "tile 24: search tree node 0: names no polygon"},
        {"nav_min_polyheight_overflow.navmesh", "tile 12: detail mesh 0: has a triangle corner"},
        {"nav_min_quantize_ushort.navmesh", "tile 11: bad quantisation factor"},
        {"nav_min_segv_passfilter.navmesh", "tile 11: search tree node 5: names no polygon"},
        {"sound_district.navmesh", ""},
    };
    size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "a new hostile file needs its expected fault here";
        NavMeshResult r = NavMeshFile::Load(entry.path().string());
        if (it->second.empty()) {
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.mesh->tileCount(), 25);
            QueryEverywhere(*r.mesh);
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.error.find("nav mesh file '" + entry.path().string() + "': "), 0u)
                << r.error;
            EXPECT_NE(r.error.find(it->second), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(seen, expected.size());
}

TEST(NavHostileFiles, TheCraftedDistrictMeshesOfTheGameFixturesAreRefused) {
    const std::filesystem::path content =
        std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures" / "content";
    const std::pair<const char*, const char*> cases[] = {
        {"nav_game_segv_passfilter", "tile 11: search tree node 5: names no polygon"},
        {"nav_game_detail_null", "tile 24: detail mesh 0: has no triangles"},
    };
    for (const auto& [folder, fault] : cases) {
        SCOPED_TRACE(folder);
        NavMeshResult r =
            NavMeshFile::Load((content / folder / "navmesh" / "district.navmesh").string());
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(fault), std::string::npos) << r.error;
    }
}

// The checks are strict, but never stricter than the baker: every mesh this
// build baked from the shipped districts passes them.
TEST(NavHostileFiles, EveryShippedBakedMeshPassesTheChecks) {
    int seen = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(SceneManager::DefaultBakedRoot() / "navmesh")) {
        SCOPED_TRACE(entry.path().string());
        ++seen;
        NavMeshResult r = NavMeshFile::Load(entry.path().string());
        ASSERT_TRUE(r.ok()) << r.error;
        QueryEverywhere(*r.mesh);
    }
    EXPECT_GE(seen, 4);
}

TEST(NavHostileFiles, AFileThatIsNoRegularFileIsRefused) {
    for (const char* path : {"/dev/zero", "/tmp"}) {
        NavMeshResult r = NavMeshFile::Load(path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace ss
