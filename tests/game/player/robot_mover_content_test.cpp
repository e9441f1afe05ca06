// The robot's mover settings as content sets them: a wall slide gain outside
// 1 to 100 is refused when the scene loads, naming the object and the field.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

TEST(RobotMoverContent, AWallSlideGainOutOfRangeIsRefusedAtLoad) {
    for (float gain : {0.0f, 0.5f, 101.0f}) {
        SCOPED_TRACE(gain);
        ContentCopy content;
        content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
            ComponentOf(ObjectAt(scene, "/Players/Robot"), "CharacterMover")["wallSlideGain"] =
                gain;
        });
        GameplayTest t(&content);
        log::Capture capture;
        EXPECT_FALSE(t.Load(1));
        const std::string& error = t.engine().scenes().lastError();
        EXPECT_NE(error.find("/Players/Robot"), std::string::npos) << error;
        EXPECT_NE(error.find("wallSlideGain must be from 1 to 100"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ss::test
