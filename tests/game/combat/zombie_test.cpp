// The zombie on a hand-built level: the chase by the squared distance, the
// bite while it touches the player, the reactions to hits by health, the
// class-wide instance that every bite asks, and death and replacement.
#include "game/combat/zombie_ai.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "game/combat/player_bullet_mover.h"
#include "game/combat/zombie_combat.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::ZombieAI;
using game::ZombieCombat;

constexpr double kFrame = 1.0 / 60.0;

// A zombie built as the shipped template is: a held dynamic body with a
// capsule, an agent, the bite volume as child 1 and the blood point as 2.
struct ZombieParts {
    GameObject* root = nullptr;
    GameObject* bite = nullptr;
    ZombieAI* ai = nullptr;
    NavAgent* agent = nullptr;
    Animator* anim = nullptr;
    MiniMapMarker* marker = nullptr;
};

ZombieParts MakeZombie(EnemyLevel& level, GameObject* blood, glm::vec3 at, int spawnIndex) {
    Scene& s = level.scene();
    ZombieParts z;
    z.root = &s.CreateObject("Zombie");
    z.root->SetActive(false);
    z.root->SetTag("Enemy");
    z.root->transform().SetPosition(at);
    s.CreateObject("Figure", &z.root->transform());
    z.bite = &s.CreateObject("Bite", &z.root->transform());
    z.bite->transform().SetLocalPosition({0, 1.3f, 0});
    z.bite->AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& volume = z.bite->AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize({0.5f, 0.4f, 0.4f});
    z.bite->AddComponent<ZombieCombat>().damage = 4.0f;
    s.CreateObject("BloodPoint", &z.root->transform())
        .transform()
        .SetLocalPosition({0, 1.4f, 0.6f});

    auto& body = z.root->AddComponent<Rigidbody>();
    body.SetMass(60.0f);
    body.SetUseGravity(false);
    body.SetConstraints(126);
    auto& capsule = z.root->AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.45f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0, 1, 0});
    z.agent = &z.root->AddComponent<NavAgent>();
    z.agent->SetSpeed(2.5f);
    z.agent->SetAcceleration(20.0f);
    z.root->AddComponent<game::SpawnLocation>().SetIndex(spawnIndex);
    z.marker = &z.root->AddComponent<MiniMapMarker>();
    z.anim = &z.root->AddComponent<Animator>();
    z.ai = &z.root->AddComponent<ZombieAI>();
    z.ai->bloodeffect = blood;
    z.ai->enemyHealth = 100.0f;
    z.ai->maxRange = 2500.0f;  // 50 m
    z.ai->destroyPoints = 15;
    return z;
}

class Zombie : public ::testing::Test {
  protected:
    void SetUp() override {
        blood = &level.scene().CreateTemplate("Blood");
        blood->AddComponent<ParticleSystem>().collides = false;
        level.gm->playerHealth = 100.0f;
    }

    ZombieParts Make(glm::vec3 at = {0, 0, 0}, int spawnIndex = 2) {
        return MakeZombie(level, blood, at, spawnIndex);
    }
    static void Begin(EnemyLevel& level, const ZombieParts& z) {
        z.root->SetActive(true);
        level.engine.RunPendingStarts();
    }
    void Begin(const ZombieParts& z) { Begin(level, z); }

    int Count(const char* name) {
        int n = 0;
        level.scene().ForEachObject([&](GameObject& g) {
            if (g.name() == name && g.activeInHierarchy()) ++n;
        });
        return n;
    }
    // A player's form that meets the zombie's capsule: an upright mover.
    void SolidPlayer(glm::vec3 at) {
        GameObject& form = *level.player;
        form.SetActive(false);
        form.transform().SetPosition(at);
        auto& mover = form.AddComponent<CharacterMover>();
        mover.SetRadius(1.0f);
        mover.SetHeight(4.0f);
        mover.SetCenter({0, 2, 0});
        form.SetActive(true);
    }

    EnemyLevel level;
    GameObject* blood = nullptr;
};

TEST_F(Zombie, ChasesOnlyWhileTheSquaredDistanceIsBelowMaxRange) {
    struct Case {
        glm::vec3 player;
        bool continousAttack;
        bool walkBefore;
        bool chases;
        bool walkAfter;
    };
    // maxRange 2500 is 50 units once squared.
    const Case cases[] = {
        {{0, 0, 49}, false, false, true, true},  {{-49, 0, 0}, false, false, true, true},
        {{0, 0, 51}, false, true, false, false}, {{30, 0, 41}, false, true, false, false},
        {{30, 0, 39}, false, false, true, true}, {{0, 0, 51}, true, true, false, true},
        {{0, 0, 51}, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.player.x << ", " << c.player.z
                                        << (c.continousAttack ? ", keeps attacking" : ""));
        EnemyLevel lvl;
        ZombieParts z = MakeZombie(lvl, blood, {0, 0, 0}, 1);
        z.ai->continousAttack = c.continousAttack;
        lvl.player->transform().SetPosition(c.player);
        Begin(lvl, z);
        ASSERT_TRUE(z.agent->isOnNavMesh());
        z.anim->SetBool("Walk", c.walkBefore);
        lvl.Advance(kFrame);
        EXPECT_EQ(z.ai->target.get(), &lvl.player->transform());
        EXPECT_LT(glm::distance(z.ai->playerPos(), c.player), 0.25f);
        EXPECT_EQ(glm::distance(z.agent->destination(), c.player) < 0.5f, c.chases);
        EXPECT_EQ(z.anim->GetBool("Walk"), c.walkAfter);
        // On the mesh towards the player, at the agent's pace.
        lvl.Advance(2.0);
        const float walked = glm::length(z.root->transform().position() * glm::vec3(1, 0, 1));
        if (c.chases) {
            EXPECT_GT(walked, 3.5f);
            EXPECT_LT(walked, 5.1f);
            EXPECT_GT(glm::dot(z.root->transform().position(), c.player), 0.0f);
        } else {
            EXPECT_LT(walked, 0.01f);
        }
    }
}

TEST_F(Zombie, TouchingThePlayerItStandsAndAttacksAndEachLungeBites) {
    SolidPlayer({0, 0, 12});
    ZombieParts z = Make();
    Begin(z);
    // It walks up and stops against the player's body.
    for (int i = 0; i < 600 && z.ai->isInRange; ++i) level.Advance(kFrame);
    ASSERT_FALSE(z.ai->isInRange) << "never touched the player";
    EXPECT_FALSE(z.anim->GetBool("Walk"));
    EXPECT_EQ(z.anim->TriggerCount("Attack"), 1);
    EXPECT_TRUE(z.agent->isStopped());
    const glm::vec3 stood = z.root->transform().position();
    EXPECT_LT(glm::distance(stood, glm::vec3(0, 0, 12)), 1.6f);
    EXPECT_GT(glm::distance(stood, glm::vec3(0, 0, 12)), 1.2f) << "not into the player's body";
    level.Advance(1.0);
    EXPECT_LT(glm::distance(z.root->transform().position(), stood), 0.25f)
        << "it braked and stands";
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f) << "the bite at rest stays in its capsule";

    // The clip's lunge carries the bite into the player: one bite an entry.
    for (int lunge = 1; lunge <= 3; ++lunge) {
        z.bite->transform().SetLocalPosition({0, 1.3f, 1.2f});
        level.Advance(0.2);
        EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f - 4.0f * static_cast<float>(lunge));
        z.bite->transform().SetLocalPosition({0, 1.3f, 0});
        level.Advance(0.5);
    }
    EXPECT_EQ(z.anim->TriggerCount("Attack"), 1) << "one attack a touch";

    // The player steps away: the zombie walks after it.
    level.player->transform().SetPosition({0, 0, 30});
    level.Advance(kFrame * 3);
    EXPECT_TRUE(z.ai->isInRange);
    EXPECT_TRUE(z.anim->GetBool("Walk"));
    EXPECT_FALSE(z.agent->isStopped());
    level.Advance(1.0);
    EXPECT_GT(z.root->transform().position().z, stood.z + 1.5f);
}

TEST_F(Zombie, HitsBleedAndFlinchOnlyWithHealthFromOneToFiveThousand) {
    struct Case {
        const char* name;
        float health;
        std::vector<float> hits;
        float left;
        int flinches;
        bool dead;
    };
    const Case cases[] = {
        {"a hit of 10 bleeds and flinches", 100, {10}, 90, 1, false},
        {"0.5 left: neither flinch nor death", 100, {99.5f}, 0.5f, 0, false},
        {"then a hit of 1 kills", 100, {99.5f, 1}, -0.5f, 0, true},
        {"exactly 1 left still flinches", 100, {99}, 1, 1, false},
        {"above 5000 nothing shows", 6000, {10}, 5990, 0, false},
        {"5000 left flinches", 5010, {10}, 5000, 1, false},
        {"hits after death change health only", 20, {30, 10, 10}, -30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyLevel lvl;
        ZombieParts z = MakeZombie(lvl, blood, {0, 0, 0}, 1);
        z.ai->enemyHealth = c.health;
        lvl.player->transform().SetPosition({0, 0, 200});
        Begin(lvl, z);
        for (float h : c.hits) z.ai->ReduceEnemyHealth(h);
        lvl.Advance(kFrame);
        EXPECT_FLOAT_EQ(z.ai->enemyHealth, c.left);
        EXPECT_EQ(z.anim->TriggerCount("Hit"), c.flinches);
        EXPECT_EQ(z.ai->dead, c.dead);
        EXPECT_EQ(z.anim->TriggerCount("Death"), c.dead ? 1 : 0);
        EXPECT_EQ(lvl.ui->currentPoints, c.dead ? 15 : 0) << "the kill is reported once";
        int splashes = 0;
        lvl.scene().ForEachObject([&](GameObject& g) {
            if (g.name() != "Blood" || !g.activeInHierarchy()) return;
            ++splashes;
            const glm::vec3 point = z.root->transform().GetChild(2)->position();
            EXPECT_LT(glm::distance(g.transform().position(), point), 1e-3f);
        });
        EXPECT_EQ(splashes, c.flinches);
        // Each splash is taken back 2 s after its hit.
        lvl.Advance(2.0);
        int left = 0;
        lvl.scene().ForEachObject([&](GameObject& g) {
            if (g.name() == "Blood" && g.activeInHierarchy()) ++left;
        });
        EXPECT_EQ(left, 0);
    }
}

TEST_F(Zombie, ABulletsParticlesHurtItAndItsBodyDoesNot) {
    ZombieParts z = Make({0, 0, 10});
    level.player->transform().SetPosition({0, 0, 200});
    Begin(z);
    // A round on the zombie's line at chest height, flying at it.
    auto make = [&](bool particles) {
        GameObject& round = level.scene().CreateObject("Round");
        round.SetActive(false);
        round.transform().SetPosition({0, 1.2f, 0});
        round.AddComponent<Rigidbody>().SetUseGravity(false);
        round.AddComponent<SphereCollider>().SetRadius(0.2f);
        auto& mover = round.AddComponent<game::PlayerBulletMover>();
        mover.Lifetime = 2;
        mover.Speed = 40.0f;
        mover.damage = 10.0f;
        if (particles) {
            auto& ps = round.AddComponent<ParticleSystem>();
            ps.startSpeed = 80.0f;
            ps.startLifetime = 0.05f;
            ps.emissionRate = 50.0f;
            ps.maxParticles = 4;
            ps.strikeTag = "Enemy";
        }
        round.SetActive(true);
        return Ref<GameObject>(round);
    };
    Ref<GameObject> plain = make(false);
    level.Advance(0.5);
    EXPECT_FALSE(plain) << "the round ended on the zombie";
    EXPECT_FLOAT_EQ(z.ai->enemyHealth, 100.0f);
    Ref<GameObject> tracer = make(true);
    level.Advance(0.5);
    EXPECT_FALSE(tracer);
    EXPECT_FLOAT_EQ(z.ai->enemyHealth, 90.0f);
    EXPECT_EQ(z.anim->TriggerCount("Hit"), 1);
}

TEST_F(Zombie, EveryBiteAsksTheZombieThatStartedLast) {
    level.player->transform().SetPosition({0, 0, 40});
    ZombieParts first = Make({-20, 0, 0}, 1);
    Begin(first);
    ZombieParts middle = Make({0, 0, 0}, 2);
    Begin(middle);
    ZombieParts last = Make({20, 0, 0}, 3);
    Begin(last);
    EXPECT_EQ(ZombieAI::instance, last.ai);
    ZombieCombat* firstBite = first.bite->GetComponent<ZombieCombat>();
    ZombieCombat* middleBite = middle.bite->GetComponent<ZombieCombat>();
    ZombieCombat* lastBite = last.bite->GetComponent<ZombieCombat>();
    Collider& body = level.player->AddComponent<BoxCollider>();
    // Bites are fed straight to the volumes: the point is whom they ask.
    auto bite = [&](ZombieCombat* volume) {
        const float before = level.gm->playerHealth;
        volume->OnTriggerEnter(body);
        return before - level.gm->playerHealth;
    };
    EXPECT_FLOAT_EQ(bite(firstBite), 4.0f);
    EXPECT_FLOAT_EQ(bite(lastBite), 4.0f);
    first.ai->ReduceEnemyHealth(100.0f);
    EXPECT_FLOAT_EQ(bite(firstBite), 4.0f) << "a dead zombie bites while the last one lives";
    EXPECT_FLOAT_EQ(bite(middleBite), 4.0f);
    last.ai->ReduceEnemyHealth(100.0f);
    EXPECT_FLOAT_EQ(bite(middleBite), 0.0f) << "a living one stops biting too";
    EXPECT_FLOAT_EQ(bite(lastBite), 0.0f);
    EXPECT_FLOAT_EQ(bite(firstBite), 0.0f);
    // The dead ones' objects go 3 s later: nobody is asked any more.
    level.Advance(3.1);
    EXPECT_EQ(ZombieAI::instance, nullptr);
    EXPECT_FLOAT_EQ(bite(middleBite), 0.0f);
    // A zombie that starts later takes over.
    ZombieParts next = Make({0, 0, 10}, 1);
    Begin(next);
    EXPECT_EQ(ZombieAI::instance, next.ai);
    EXPECT_FLOAT_EQ(bite(middleBite), 4.0f);
    // Only "Player" colliders are bitten.
    GameObject& crate = level.scene().CreateObject("Crate");
    Collider& box = crate.AddComponent<BoxCollider>();
    const float before = level.gm->playerHealth;
    middleBite->OnTriggerEnter(box);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, before);
}

TEST_F(Zombie, DeathReportsOnceFallsStillAndIsReplacedAtItsSpawnPoint) {
    level.player->transform().SetPosition({0, 0, 30});
    ZombieParts z = Make({0, 0, 0}, 3);
    Begin(z);
    Ref<GameObject> alive = z.root;
    level.Advance(1.0);
    ASSERT_FALSE(z.agent->isStopped());
    z.ai->ReduceEnemyHealth(100.0f);
    EXPECT_TRUE(z.ai->dead);
    EXPECT_EQ(level.ui->currentPoints, 15);
    EXPECT_TRUE(z.marker->removed);
    EXPECT_EQ(z.anim->TriggerCount("Death"), 1);
    EXPECT_TRUE(z.agent->isStopped()) << "a falling zombie does not slide on";
    const glm::vec3 fell = z.root->transform().position();

    // No more chase: the player moves, the zombie lies where it fell.
    level.player->transform().SetPosition({10, 0, 10});
    level.Advance(2.9);
    EXPECT_TRUE(alive);
    EXPECT_LT(glm::distance(z.root->transform().position(), fell), 0.3f);
    level.Advance(0.2);
    EXPECT_FALSE(alive);

    // A replacement at spawn point 3.
    level.Advance(5.0);
    EXPECT_EQ(level.ReplacementIndices(), std::vector<int>{3});
}

}  // namespace
}  // namespace ss::test
