// Effects that end themselves: blasts after 1.5 s, hurting bursts after
// their time or at their first touch (pooled copies too).
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "game/combat/destroy_blast_enemies.h"
#include "game/combat/destroy_particle.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

constexpr glm::quat kNone{1, 0, 0, 0};

class Effects : public ::testing::Test {
  protected:
    void SetUp() override { level.gm->playerHealth = 100.0f; }

    GameObject& Burst(float time) {
        GameObject& t = level.scene().CreateTemplate("Burst");
        t.AddComponent<SphereCollider>().SetIsTrigger(true);
        t.AddComponent<game::DestroyParticle>().time = time;
        return t;
    }

    EnemyLevel level;
};

TEST_F(Effects, ABlastEndsOneAndAHalfSecondsAfterItAppears) {
    GameObject& blast = level.scene().CreateTemplate("Blast");
    blast.AddComponent<game::DestroyBlastEnemies>();
    Ref<GameObject> copy = &level.engine.Instantiate(blast, {0, 0, 0}, kNone);
    level.Advance(1.45);
    EXPECT_TRUE(copy);
    level.Advance(0.1);
    EXPECT_FALSE(copy);
    // Its own animation may end it at once.
    Ref<GameObject> early = &level.engine.Instantiate(blast, {0, 0, 0}, kNone);
    level.Advance(0.1);
    early->GetComponent<game::DestroyBlastEnemies>()->Destroy();
    level.Advance(1.0 / 60.0);
    EXPECT_FALSE(early);
}

TEST_F(Effects, AnUntouchedBurstEndsAfterItsTime) {
    Ref<GameObject> copy = &level.engine.Instantiate(Burst(3.0f), {0, 0, -50}, kNone);
    level.Advance(2.95);
    EXPECT_TRUE(copy);
    level.Advance(0.1);
    EXPECT_FALSE(copy);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f);
}

TEST_F(Effects, ABurstEndsAtItsFirstTouchAndHurtsOnlyTheBodyOrHead) {
    struct Case {
        const char* tag;
        float cost;
    };
    const Case cases[] = {{"Player", 1.0f}, {"head", 5.0f}, {"Untagged", 0.0f}, {"Enemy", 0.0f}};
    GameObject& burst = Burst(3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        level.gm->playerHealth = 100.0f;
        GameObject& toucher = level.scene().CreateObject("Toucher");
        toucher.SetTag(c.tag);
        toucher.transform().SetPosition({0, 0, -50});
        auto& box = toucher.AddComponent<BoxCollider>();
        level.engine.RunPendingStarts();
        GameObject& copy = level.engine.Instantiate(burst, {0, 0, 0}, kNone);
        Ref<GameObject> alive = &copy;
        level.Advance(0.1);
        EXPECT_TRUE(alive);
        auto* script = copy.GetComponent<game::DestroyParticle>();
        script->OnTriggerEnter(box);
        script->OnTriggerEnter(box);  // a second entry in the same step
        EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f - c.cost);
        level.Advance(1.0 / 60.0);
        EXPECT_FALSE(alive);
        level.engine.Destroy(toucher);
    }
}

TEST_F(Effects, APooledBurstCountsItsTimeAgainOnEveryUse) {
    GameObject& burst = Burst(1.0f);
    auto& pool = level.scene().Service<game::SpawnPool>();
    GameObject& first = pool.Spawn(burst, {0, 0, 0}, kNone);
    level.Advance(1.05);
    EXPECT_FALSE(first.activeSelf()) << "parked";
    level.Advance(0.5);
    GameObject& again = pool.Spawn(burst, {0, 0, 0}, kNone);
    EXPECT_EQ(&again, &first);
    level.Advance(0.9);
    EXPECT_TRUE(again.activeSelf()) << "a full second again";
    level.Advance(0.15);
    EXPECT_FALSE(again.activeSelf());
}

}  // namespace
}  // namespace ss::test
