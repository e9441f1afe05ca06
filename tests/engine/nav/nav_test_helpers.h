#pragma once
// Small real meshes for the navigation tests.
#include <memory>
#include <string>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace ss::navtest {

// A 30 x 30 m floor at height 0 centred on the origin with a 10 x 16 m hole
// (x in [-5, 5], z in [-8, 8]) cut out of its middle.
NavGeometry FloorWithHole();
// The hole's rectangle.
constexpr float kHoleHalfX = 5.0f;
constexpr float kHoleHalfZ = 8.0f;

// Fine enough for metre-scale checks, several tiles across the floor.
NavBakeSettings TestSettings();

// Bakes and fails the current test on an error.
std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry,
                              const NavBakeSettings& settings = TestSettings());

// A unique path in the test's temporary folder.
std::string TempPath(const std::string& name);

}  // namespace ss::navtest
