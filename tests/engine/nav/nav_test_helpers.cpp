/*
 * Builds the floor geometry from quads, fixes the bake settings, runs the real mesh builder and
 * derives file paths from the running test.
 */
#include "engine/nav/nav_test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nav/nav_mesh_builder.h"

namespace ss::navtest {

NavGeometry FloorWithHole() {
    NavGeometry g;
    const float half = 15.0f;
    // Two full-width strips beyond the hole's z range, two side pieces beside it.
    const float stripDepth = half - kHoleHalfZ;
    // With half 15 and hole half-depth 8, each strip is 30 x 7 centred at z = -11.5 or 11.5; the
    // side pieces are 10 x 16.
    g.AddQuad({0, 0, -(kHoleHalfZ + stripDepth / 2)}, 2 * half, stripDepth);
    g.AddQuad({0, 0, kHoleHalfZ + stripDepth / 2}, 2 * half, stripDepth);
    const float sideWidth = half - kHoleHalfX;
    g.AddQuad({-(kHoleHalfX + sideWidth / 2), 0, 0}, sideWidth, 2 * kHoleHalfZ);
    g.AddQuad({kHoleHalfX + sideWidth / 2, 0, 0}, sideWidth, 2 * kHoleHalfZ);
    return g;
}

NavBakeSettings TestSettings() {
    NavBakeSettings s;
    s.cellSize = 0.2f;
    s.cellHeight = 0.1f;
    s.tileSize = 32;  // 6.4 m tiles: 5 x 5 over the floor
    s.agentRadius = 0.4f;
    s.threads = 2;
    return s;
}

std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    NavMeshResult r = NavMeshBuilder(settings).Bake(geometry);
    // A non-fatal check: the test goes on after a failed bake and still receives r.mesh.
    EXPECT_TRUE(r.ok()) << r.error;
    return std::move(r.mesh);
}

std::string TempPath(const std::string& name) {
    // Null when no test is running, so call this only from inside a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "steelstride_nav_tests";
    std::filesystem::create_directories(dir);
    std::string file = std::string(info->test_suite_name()) + "_" + info->name() + "_" + name;
    for (char& c : file) {
        // Parameterized test names contain slashes, which would otherwise act as directory
        // separators.
        if (c == '/') c = '_';
    }
    return (dir / file).string();
}

}  // namespace ss::navtest
