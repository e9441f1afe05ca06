// Walls and the district's edge, played through the game's input: the
// scenarios print where the forms and cameras were; these tests read them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace ss::test {
namespace {

struct ScenarioRun {
    int exitCode = -1;
    std::string output;
    // Every printed vector, by what was printed, in order.
    std::map<std::string, std::vector<glm::vec3>> printed;
};

ScenarioRun RunScenario(const std::string& file) {
    std::string command = "'";
    command += STEELSTRIDE_BINARY;
    command += "' --headless --scenario '";
    command += STEELSTRIDE_TEST_DIR;
    command += "/game/scenarios/" + file + "' 2>&1";
    ScenarioRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find(" = (");
        if (eq == std::string::npos) continue;
        glm::vec3 v;
        if (std::sscanf(line.c_str() + eq + 3, "(%f, %f, %f)", &v.x, &v.y, &v.z) == 3) {
            r.printed[line.substr(0, eq)].push_back(v);
        }
    }
    return r;
}

float Reach(glm::vec3 p) {
    return std::max(std::abs(p.x), std::abs(p.z));
}

TEST(WallsAndEdges, TheRobotSlidesAlongAHouseOnLevelOneAndWalksOnPastIt) {
    const ScenarioRun r = RunScenario("robot_slides_past_a_building.scn");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto& at = r.printed.at("/Players/Robot:Transform.position");
    ASSERT_EQ(at.size(), 3u) << r.output;
    // At the face (z = -33.65, the robot's radius 1 short of it), already
    // east of where it met it: sliding, not stuck.
    EXPECT_NEAR(at[0].z, -32.65f, 0.1f);
    EXPECT_GT(at[0].x, 42.5f);
    // Then round the corner (x = 47.75) and on south, past the house
    // (z = -48.35).
    EXPECT_GT(at[1].x, 47.75f);
    EXPECT_GT(at[2].x, 48.75f);
    EXPECT_LT(at[2].z, -50.0f);
    for (const glm::vec3& p : at) EXPECT_NEAR(p.y, 0.0f, 0.05f) << "on the ground";
}

TEST(WallsAndEdges, EveryFormStopsAtTheDistrictEdge) {
    const ScenarioRun r = RunScenario("forms_stop_at_the_district_edge.scn");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* form :
         {"/Players/Robot:Transform.position", "/Players/PlayerCar:Transform.position",
          "/Players/TigerSlot/Rhino:Transform.position"}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(r.printed.count(form)) << r.output;
        const auto& at = r.printed.at(form);
        ASSERT_GE(at.size(), 2u);
        const glm::vec3 last = at.back();
        EXPECT_GT(Reach(last), 145.0f) << "it got to the edge";
        EXPECT_LT(Reach(last), 150.0f) << "and no further";
        EXPECT_LT(std::abs(Reach(last) - Reach(at[at.size() - 2])), 0.5f)
            << "held there a second later";
    }
    for (const char* camera :
         {"/Main Camera:Transform.position", "/DriveCamera:Transform.position"}) {
        SCOPED_TRACE(camera);
        ASSERT_TRUE(r.printed.count(camera)) << r.output;
        for (const glm::vec3& p : r.printed.at(camera)) EXPECT_LT(Reach(p), 150.0f);
    }
}

}  // namespace
}  // namespace ss::test
