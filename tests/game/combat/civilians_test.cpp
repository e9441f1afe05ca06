// Civilians: the loop of path points taken on "waypoint" triggers, the run
// a hit starts (stand 0.8 s, run at 6, walk at 2 from 6 s after the hit, each
// hit with its own pair of delayed calls), and the shipped pedestrians
// walking their blocks, running from a bullet and walking on.
#include "game/combat/civilians_ai.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene.h"
#include "game/combat/player_bullet_mover.h"
#include "game/ui/ui_manager.h"
#include "tests/game/combat/enemy_test_helpers.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::CiviliansAI;

// A civilian at the origin of the test floor with a path of four points on
// a 20 m square, starting for point `start`.
struct Walker {
    Walker(EnemyLevel& level, int start) {
        Scene& s = level.scene();
        GameObject& path = s.CreateObject("Path");
        const glm::vec3 at[] = {{10, 0, 10}, {30, 0, 10}, {30, 0, 30}, {10, 0, 30}};
        for (const glm::vec3& p : at)
            s.CreateObject("Point", &path.transform()).transform().SetPosition(p);
        GameObject& c = s.CreateObject("Civilian");
        c.SetTag("Civilian");
        c.transform().SetPosition({20, 0, 20});
        agent = &c.AddComponent<NavAgent>();
        agent->SetSpeed(2.0f);
        ai = &c.AddComponent<CiviliansAI>();
        ai->path = &path.transform();
        ai->startingPoint = start;
        ai->agent = agent;
        GameObject& w = s.CreateObject("Waypoint");
        w.SetTag("waypoint");
        waypoint = &w.AddComponent<BoxCollider>();
        waypoint->SetIsTrigger(true);
        GameObject& o = s.CreateObject("Other");
        other = &o.AddComponent<BoxCollider>();
        level.engine.RunPendingStarts();
    }
    glm::vec3 PointAt(int i) const { return ai->path->GetChild(i)->position(); }
    NavAgent* agent = nullptr;
    CiviliansAI* ai = nullptr;
    BoxCollider* waypoint = nullptr;
    BoxCollider* other = nullptr;
};

TEST(Civilians, WalksItsLoopOnWaypointTriggersFromItsStartingPoint) {
    EnemyLevel level;
    Walker w(level, 2);
    ASSERT_EQ(w.ai->points.size(), 4u);
    EXPECT_EQ(w.ai->counter, 2);
    EXPECT_LT(glm::distance(w.agent->destination(), w.PointAt(2)), 0.5f);
    for (int expected : {3, 0, 1, 2, 3}) {
        w.ai->OnTriggerEnter(*w.other);  // not a waypoint: nothing
        w.ai->OnTriggerEnter(*w.waypoint);
        EXPECT_EQ(w.ai->counter, expected);
        EXPECT_EQ(w.ai->target.get(), w.ai->path->GetChild(expected));
        EXPECT_LT(glm::distance(w.agent->destination(), w.PointAt(expected)), 0.5f);
    }
}

TEST(Civilians, AHitStandsItThenItRunsAtSixAndWalksAtTwoSixSecondsLater) {
    EnemyLevel level;
    Walker w(level, 0);
    level.Advance(0.5);
    w.ai->GetDamage();
    EXPECT_TRUE(w.agent->isStopped());
    level.Advance(0.75);
    EXPECT_TRUE(w.agent->isStopped()) << "standing until 0.8 s";
    level.Advance(0.1);
    EXPECT_FALSE(w.agent->isStopped());
    EXPECT_EQ(w.agent->speed(), 6.0f);
    level.Advance(5.0);  // 5.85 s
    EXPECT_EQ(w.agent->speed(), 6.0f);
    level.Advance(0.2);
    EXPECT_EQ(w.agent->speed(), 2.0f);
    EXPECT_FALSE(w.agent->isStopped());
    EXPECT_EQ(w.ai->health, 100.0f) << "a hit never lowers the health";
    EXPECT_FALSE(w.ai->isDead);
}

TEST(Civilians, ASecondHitStopsItAgainAndEachHitEndsItsOwnRun) {
    EnemyLevel level;
    Walker w(level, 0);
    w.ai->GetDamage();  // t = 0
    level.Advance(3.0);
    EXPECT_EQ(w.agent->speed(), 6.0f);
    w.ai->GetDamage();  // t = 3
    EXPECT_TRUE(w.agent->isStopped());
    level.Advance(0.75);
    EXPECT_TRUE(w.agent->isStopped());
    level.Advance(0.1);  // 3.85
    EXPECT_FALSE(w.agent->isStopped());
    EXPECT_EQ(w.agent->speed(), 6.0f);
    level.Advance(2.2);  // 6.05: the first hit's end
    EXPECT_EQ(w.agent->speed(), 2.0f);
    w.agent->SetSpeed(4.0f);
    level.Advance(2.9);  // 8.95
    EXPECT_EQ(w.agent->speed(), 4.0f);
    level.Advance(0.1);  // 9.05: the second hit's end
    EXPECT_EQ(w.agent->speed(), 2.0f);
}

TEST(Civilians, DeathHappensOnceStopsAndRemovesItLater) {
    EnemyLevel level;
    Walker w(level, 0);
    const Ref<GameObject> alive(&w.ai->gameObject());
    w.ai->Death();
    w.ai->Death();
    EXPECT_TRUE(w.ai->isDead);
    EXPECT_TRUE(w.agent->isStopped());
    level.Advance(2.4);
    EXPECT_TRUE(alive.get());
    level.Advance(0.2);
    EXPECT_FALSE(alive.get());
}

TEST(CiviliansInPlay, PedestriansWalkTheirBlocksRunFromABulletAndWalkOn) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    int civilians = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (g.GetComponent<CiviliansAI>()) ++civilians;
    });
    EXPECT_EQ(civilians, 32);
    GameObject& c = t.Object("/Civilians/Civilian0");
    auto& ai = *c.GetComponent<CiviliansAI>();
    auto& agent = *c.GetComponent<NavAgent>();
    auto& anim = *c.GetComponent<Animator>();
    t.Advance(0.5);
    EXPECT_TRUE(agent.isOnNavMesh());
    const int first = ai.counter;
    // Half a side of 48 m at 2 m/s: the corner's trigger within 15 s.
    for (int i = 0; i < 60 * 20 && ai.counter == first; ++i) t.Frames(1);
    EXPECT_EQ(ai.counter, (first + 1) % 4) << "the corner's waypoint trigger advanced it";

    GameObject& b = t.engine().activeScene().CreateObject("Bullet");
    Collision hit;
    hit.gameObject = &c;
    b.AddComponent<game::PlayerBulletMover>().OnCollisionEnter(hit);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(anim.GetBool("isRun"));
    t.Advance(1.0);
    EXPECT_EQ(agent.speed(), 6.0f);
    const glm::vec3 from = c.transform().position();
    t.Advance(2.0);
    EXPECT_GT(glm::distance(c.transform().position(), from), 8.0f) << "running";
    t.Advance(3.1);
    EXPECT_FALSE(anim.GetBool("isRun"));
    EXPECT_EQ(agent.speed(), 2.0f);
    // And round its loop again.
    const int now = ai.counter;
    for (int i = 0; i < 60 * 40 && ai.counter == now; ++i) t.Frames(1);
    EXPECT_EQ(ai.counter, (now + 1) % 4);
}

// The first level's district (and so its navigation mesh) is switched on
// only when the opening story is closed, after the pedestrians woke and gave
// their agents their first corners. They must walk there as on every other
// level, however long the player reads.
TEST(CiviliansInPlay, WalkOnEveryLevelWhateverCameFirstTheirStartOrTheMesh) {
    struct Case {
        const char* name;
        int level;
        double storyOpenFor;  // seconds before the story is closed; < 0: none
    };
    for (const Case& c : {Case{"level 1, story closed at once", 0, 0.0},
                          Case{"level 1, story read to its end", 0, 9.5},
                          Case{"level 2, started with the scene", 1, -1.0}}) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(t.Load(c.level));
        // The world waits for the story on every level; read to its end or
        // closed at once, the walk starts when it closes.
        t.Advance(std::max(c.storyOpenFor, 0.0));
        t.CloseStory();
        std::vector<std::pair<GameObject*, glm::vec3>> walkers;
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (g.activeInHierarchy() && g.GetComponent<CiviliansAI>())
                walkers.emplace_back(&g, g.transform().position());
        });
        ASSERT_FALSE(walkers.empty());
        t.Advance(5.0);
        for (const auto& [g, from] : walkers) {
            SCOPED_TRACE(g->Path());
            EXPECT_TRUE(g->GetComponent<NavAgent>()->isOnNavMesh());
            // 2 m/s for 5 s, less the start.
            EXPECT_GT(glm::distance(g->transform().position(), from), 6.0f);
        }
    }
}

}  // namespace
}  // namespace ss::test
