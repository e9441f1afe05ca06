// The bystander's clip set, on a figure placed in the gameplay scene the
// way a civilian template would carry it: it loads against the figure, the
// walk swings the legs, "isRun" lengthens the stride and "Dead" lays the
// figure on its back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

float Degrees(const Transform& t) {
    return std::abs(glm::degrees(glm::angle(t.localRotation())));
}

TEST(CivilianClips, WalkRunAndFallOnTheBystanderFigure) {
    ContentCopy content;
    content.Edit("GamePlay", [](nlohmann::ordered_json& scene) {
        scene["include"].push_back("templates/figures_people.json");
        scene["objects"].push_back(
            {{"name", "Bystander"},
             {"position", {0, 0, 0}},
             {"components",
              nlohmann::ordered_json::array({{{"type", "Animator"}, {"controller", "Civilian"}}})},
             {"children", nlohmann::ordered_json::array(
                              {{{"$template", "CivilianModel"}, {"name", "Model"}}})}});
    });
    GameplayTest t(&content);
    ASSERT_TRUE(t.Play(1));
    GameObject& man = t.Object("/Bystander");
    Animator* anim = man.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    Transform* leg = man.transform().Find("Model/Hips/LegL");
    Transform* hips = man.transform().Find("Model/Hips");
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(hips, nullptr);

    auto widest = [&](double seconds) {
        float w = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            t.Frames(1);
            w = std::max(w, Degrees(*leg));
        }
        return w;
    };
    EXPECT_NEAR(widest(1.0), 22.0f, 1.5f);
    EXPECT_EQ(anim->CurrentState(0), "Walk");
    anim->SetBool("isRun", true);
    t.Advance(0.3);
    EXPECT_EQ(anim->CurrentState(0), "Run");
    EXPECT_NEAR(widest(0.6), 42.0f, 1.5f);
    anim->SetTrigger("Dead");
    t.Advance(1.0);
    EXPECT_EQ(anim->CurrentState(0), "Dead");
    EXPECT_LT(hips->localPosition().y, 0.2f) << "on the ground";
    EXPECT_GT(Degrees(*hips), 80.0f) << "on its back";
}

}  // namespace
}  // namespace ss::test
