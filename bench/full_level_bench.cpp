// The last level in steady state, on one core: the level manager's wave of 14
// and six more enemies of mixed kinds, 100 civilians walking their way-point
// loops round the blocks (the level's 32 and copies of them), 20 traffic
// cars, about 350 projectiles in the air fired in twin volleys with their
// muzzle flashes and strike effects, the interface, the countdown, the
// minimap. One iteration is one engine frame of 1/60 s. Heap allocations
// are counted at malloc, so Bullet's and Detour's own count too; none should
// happen once the pools have grown.
//
// Beside it, in the same run, a twin that drives raw Bullet and raw
// DetourCrowd the way a Bullet and Detour user would: a copy of the level's
// whole collision world tested by the same pair rule, the same projectile
// scheme (the same bodies, rate, speed, lifetime and continuous collision,
// recycled by teleport, ended at their first contact), the cars moved as
// kinematic bodies, and one crowd of the same agents on the same navigation
// mesh walking the same loops. Its frame is the fixed steps of the same frame
// time, the contact scan and the crowd update. The ratio of the two frames is
// what the engine, the kits and the game's scripts add.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/callgrind_window.h"
#include "bench/support/malloc_counter.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/combat/civilians_ai.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"
#include "kits/traffic/traffic_spawner.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCivilians = 100;
constexpr int kExtraEnemies = 6;
constexpr int kGuns = 24;
// Above the sheds and the enemies, so most rounds fly their whole lifetime
// (a level's fire mostly misses); what they strike is the chimneys, the
// district's edge walls and each other.
constexpr float kGunHeight = 25.0f;
constexpr float kBulletSpeed = 80.0f;
constexpr float kBulletLifetime = 2.0f;
// 225 a second at 2 s each, a twin volley from two guns every frame or so:
// with the rounds that strike something ended early, about 350 are in the
// air on average (the benchmarks report the mean they saw).
constexpr double kBulletsPerSecond = 225.0;
// The twin's rounds, recycled in turn: room for all 450 a lifetime fires.
constexpr int kTwinRounds = 480;

// A pedestrian's loop as the twin walks it: the four corners of a block.
struct Loop {
    glm::vec3 corners[4];
    int next = 0;
};

// Where gun k stands and which way it fires: a ring round the centre,
// each gun turned a little further every volley.
void Gun(int k, int volley, glm::vec3& at, glm::vec3& dir) {
    const float a = 6.2831853f * static_cast<float>(k) / kGuns;
    at = glm::vec3(std::cos(a) * 30.0f, kGunHeight, std::sin(a) * 30.0f);
    const float heading = a + 0.37f * static_cast<float>(volley % 17);
    dir = glm::vec3(std::cos(heading), 0.0f, std::sin(heading));
}

struct Level {
    Level() {
        ss::RegisterKitTypes();
        ss::game::RegisterGameTypes();
        engine.SetStore(&store);
        engine.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
        store.SetInt("CurrentLevel", 19);
        ok = engine.scenes().LoadSceneNow("GamePlay");
        if (!ok) return;
        ss::game::GameManager& gm = *ss::game::GameManager::instance;
        ss::game::UIManager::instance->DisableInitialStory();
        gm.timerRef->StartTimer(1.0e7f);
        gm.playerHealth = 1.0e9f;
        scene = &engine.activeScene();
        bullet = scene->FindTemplate("PlayerBullet");
        flash = scene->FindTemplate("MuzzleFlash");
        ok = bullet && flash;
        // The wave is out 3 s after the start.
        for (int i = 0; i < 200; ++i) engine.Frame(kFrame);
        for (int i = 0; i < kExtraEnemies; ++i) {
            const ss::Transform& point = *gm.spawnPoints->GetChild(1 + i);
            const ss::GameObject& kind =
                gm.enemies[static_cast<size_t>(i) % gm.enemies.size()]->gameObject();
            engine.Instantiate(kind, point.position() + glm::vec3(4, 0, 4), point.rotation());
        }
        // The level's own pedestrians, and more of them on the same loops
        // up to 100: a copy of the civilian template half way along a side.
        int existing = 0;
        std::vector<ss::Transform*> paths;
        scene->ForEachObject([&](ss::GameObject& g) {
            if (g.GetComponent<ss::game::CiviliansAI>()) ++existing;
            if (g.name().rfind("Loop", 0) == 0 && g.transform().childCount() == 4)
                paths.push_back(&g.transform());
        });
        const ss::GameObject* civilian = scene->FindTemplate("Civilian");
        ok = ok && civilian && !paths.empty();
        for (int i = existing; ok && i < kCivilians; ++i) {
            ss::Transform& path = *paths[static_cast<size_t>(i) % paths.size()];
            const int ahead = (i / static_cast<int>(paths.size())) % 4;
            const glm::vec3 at = 0.5f * (path.GetChild((ahead + 3) % 4)->position() +
                                         path.GetChild(ahead)->position());
            ss::GameObject& c = engine.Instantiate(*civilian, at, glm::quat(1, 0, 0, 0));
            auto* ai = c.GetComponent<ss::game::CiviliansAI>();
            ai->path = &path;
            ai->startingPoint = ahead;
        }
        pool = &scene->Service<ss::game::SpawnPool>();
        // Pools grown (the soldiers' bullets take longest), paths planned,
        // the traffic out: forty seconds.
        for (int i = 0; i < 2400; ++i) Frame();
    }

    // Everything the bench adds to the level's own frame: the guns' volleys
    // and the pedestrians' next way-points.
    void Fire() {
        due += kBulletsPerSecond * kFrame;
        while (due >= 2.0) {
            due -= 2.0;
            glm::vec3 at, dir;
            Gun(gun % kGuns, gun / kGuns, at, dir);
            ++gun;
            const glm::quat facing = glm::quatLookAt(dir, glm::vec3(0, 1, 0));
            const glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0)) * 0.6f;
            for (const glm::vec3& muzzle : {at + side, at - side}) {
                pool->Spawn(*bullet, muzzle, facing);
                pool->Release(pool->Spawn(*flash, muzzle, facing), 1.0f);
            }
        }
    }
    void Frame() {
        Fire();
        engine.Frame(kFrame);
    }
    int LiveBullets() const {
        int n = 0;
        scene->ForEachObject(
            [&](ss::GameObject& g) { n += g.name() == "PlayerBullet" && g.activeInHierarchy(); });
        return n;
    }
    int Enemies() const {
        int n = 0;
        scene->ForEachObject([&](ss::GameObject& g) {
            n += g.activeInHierarchy() && (g.CompareTag("Enemy") || g.CompareTag("EnemyTank"));
        });
        return n;
    }

    ss::SettingsStore store{std::filesystem::path()};
    ss::Engine engine;
    bool ok = false;
    ss::Scene* scene = nullptr;
    ss::GameObject* bullet = nullptr;
    ss::GameObject* flash = nullptr;
    ss::game::SpawnPool* pool = nullptr;
    double due = 0.0;
    int gun = 0;
};

// The pairs the engine's world tests for the same level, as a Bullet user
// writes its rules: two objects that never move never meet, nor do two parts
// of one body; a trigger volume meets anything when one side moves (the
// game's triggers report fixed geometry too, so the robot shooters'
// detection spheres sweep the buildings); solids meet when one side is a
// dynamic body. The engine also tests its walkers' capsules against the
// buildings, to push them out; the twin's walkers are crowd agents, which
// the navigation mesh keeps off the walls, so it leaves those out. What each
// copy is, the twin reads off the engine's own record of the object.
enum TwinKind : int {
    kMoves = 1,
    kTrigger = 2,
    kDynamic = 4,
    kOff = 8,
};

int KindOf(const btCollisionObject& o) {
    const ss::ProxyInfo* info = ss::InfoOf(&o);
    if (!info || !info->live) return kOff;
    int kind = info->immobile() ? 0 : kMoves;
    if (info->trigger) kind |= kTrigger;
    if (info->motion == ss::ProxyMotion::Dynamic) kind |= kDynamic;
    return kind;
}

int BodyOf(const btCollisionObject& o) {
    const ss::ProxyInfo* info = ss::InfoOf(&o);
    return info ? static_cast<int>(info->body) : -1;
}

struct TwinPairs final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int either = a->getUserIndex() | b->getUserIndex();
        if (either & kOff) return false;
        if (a->getUserIndex2() == b->getUserIndex2()) return false;  // one body
        if (!(either & kMoves)) return false;
        return (either & (kTrigger | kDynamic)) != 0;
    }
};

// Raw Bullet and DetourCrowd doing the level's physical and walking work.
struct Twin {
    // A round and the tracer run ahead of it: particles emitted at 50 a
    // second that live 0.05 s at 160 m/s, each ray-cast along its step, as
    // the round's particle system does.
    struct Shot {
        btRigidBody* body;
        double endsAt;
        btVector3 tracer[4];
        float age[4];
        int live = 0;
        float carry = 0.0f;
    };
    struct Mover {
        btCollisionObject* object;
        btTransform start;
    };

    explicit Twin(Level& level) {
        btDiscreteDynamicsWorld& game = ss::PhysicsService::Of(*level.scene).world().bulletWorld();
        world.setGravity(game.getGravity());
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        // Every collision object of the level but the projectiles, which the
        // twin makes its own.
        const btCollisionObjectArray& all = game.getCollisionObjectArray();
        const btCollisionShape* bulletShape = nullptr;
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            const btRigidBody* rb = btRigidBody::upcast(o);
            const bool projectile =
                rb && !rb->isStaticOrKinematicObject() &&
                o->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                rb->getInvMass() == 1.0f;
            if (projectile) {
                bulletShape = o->getCollisionShape();
                continue;
            }
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            const int group = proxy ? proxy->m_collisionFilterGroup : 1;
            const int mask = proxy ? proxy->m_collisionFilterMask : -1;
            if (rb && !rb->isStaticOrKinematicObject()) {
                btRigidBody::btRigidBodyConstructionInfo info(
                    1.0f / rb->getInvMass(), nullptr,
                    const_cast<btCollisionShape*>(o->getCollisionShape()), rb->getLocalInertia());
                info.m_startWorldTransform = o->getWorldTransform();
                auto b = std::make_unique<btRigidBody>(info);
                b->setAngularFactor(rb->getAngularFactor());
                b->setUserIndex(KindOf(*o));
                b->setUserIndex2(BodyOf(*o));
                world.addRigidBody(b.get(), group, mask);
                objects.push_back(std::move(b));
            } else {
                auto c = std::make_unique<btCollisionObject>();
                c->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                c->setWorldTransform(o->getWorldTransform());
                c->setCollisionFlags(o->getCollisionFlags());
                c->setActivationState(o->getActivationState());
                if (rb && rb->isKinematicObject()) {
                    c->setCollisionFlags(c->getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
                    c->setActivationState(DISABLE_DEACTIVATION);
                    movers.push_back({c.get(), o->getWorldTransform()});
                }
                c->setUserIndex(KindOf(*o));
                c->setUserIndex2(BodyOf(*o));
                world.addCollisionObject(c.get(), group, mask);
                objects.push_back(std::move(c));
            }
        }
        ownShape = std::make_unique<btSphereShape>(0.2f);
        if (!bulletShape) bulletShape = ownShape.get();
        btVector3 inertia(0, 0, 0);
        const_cast<btCollisionShape*>(bulletShape)->calculateLocalInertia(1.0f, inertia);
        // A round moves 1.6 m a step, eight times its radius: like the
        // engine's, it sweeps a sphere of half its radius along each step
        // (Bullet's continuous collision), or it could pass through a wall.
        btVector3 lo, hi;
        bulletShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = 0.5f * (hi - lo);
        const float ccd = 0.5f * std::min({half.x(), half.y(), half.z()});
        bullets.reserve(kTwinRounds);
        for (int i = 0; i < kTwinRounds; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(
                1.0f, nullptr, const_cast<btCollisionShape*>(bulletShape), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(0, -1000.0f - i * 2.0f, 0));
            auto b = std::make_unique<btRigidBody>(info);
            b->setCcdMotionThreshold(ccd);
            b->setCcdSweptSphereRadius(ccd);
            b->setGravity(btVector3(0, 0, 0));
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setActivationState(DISABLE_DEACTIVATION);
            b->setUserIndex(kMoves | kDynamic);
            b->setUserIndex2(-2 - i);  // a body of its own
            world.addRigidBody(b.get());
            bullets.push_back(Shot{b.get(), -1.0, {}, {}, 0, 0.0f});
            b->setUserPointer(&bullets.back());
            objects.push_back(std::move(b));
        }

        // The crowd: the level's own agents (robot shooters and zombies on
        // their way) and the pedestrians, on the same mesh.
        ss::NavWorld& nav = level.scene->Service<ss::NavWorld>();
        dtNavMesh* mesh = &nav.mesh()->detour();
        crowd = dtAllocCrowd();
        crowd->init(256, 2.0f, mesh);
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 7;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 256);
        level.scene->ForEachObject([&](ss::GameObject& g) {
            ss::NavAgent* a = g.GetComponent<ss::NavAgent>();
            if (!a || !a->isActiveAndEnabled()) return;
            const glm::vec3 at = g.transform().position();
            if (const auto* ai = g.GetComponent<ss::game::CiviliansAI>();
                ai && ai->points.size() == 4) {
                Loop l;
                for (int k = 0; k < 4; ++k)
                    l.corners[k] = ai->points[static_cast<size_t>(k)]->position();
                l.next = ai->counter;
                loops.push_back(l);
                agents.push_back(Add(at, a->radius(), a->speed()));
            } else {
                enemyAgents.push_back(Add(at, a->radius(), a->speed()));
            }
        });
        for (size_t i = 0; i < loops.size(); ++i) Goal(agents[i], loops[i].corners[loops[i].next]);
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~Twin() {
        for (auto& o : objects) {
            if (btRigidBody* b = btRigidBody::upcast(o.get()))
                world.removeRigidBody(b);
            else
                world.removeCollisionObject(o.get());
        }
        dtFreeNavMeshQuery(query);
        dtFreeCrowd(crowd);
    }

    int Add(glm::vec3 at, float radius, float speed) {
        const float extents[3] = {1.0f, 2.0f, 1.0f};
        dtPolyRef ref = 0;
        float nearest[3] = {at.x, at.y, at.z};
        query->findNearestPoly(&at.x, extents, &filter, &ref, nearest);
        dtCrowdAgentParams p{};
        p.radius = radius;
        p.height = 2.0f;
        p.maxSpeed = speed;
        p.maxAcceleration = 8.0f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        p.separationWeight = 2.0f;
        return crowd->addAgent(nearest, &p);
    }
    void Goal(int id, glm::vec3 at) {
        const float extents[3] = {5.0f, 10.0f, 5.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&at.x, extents, &filter, &ref, nearest);
        if (ref) crowd->requestMoveTarget(id, ref, nearest);
    }

    void Fire() {
        due += kBulletsPerSecond * kFrame;
        while (due >= 2.0) {
            due -= 2.0;
            glm::vec3 at, dir;
            Gun(gun % kGuns, gun / kGuns, at, dir);
            ++gun;
            const glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0)) * 0.6f;
            for (const glm::vec3& muzzle : {at + side, at - side}) {
                Shot& s = bullets[next++ % bullets.size()];
                btTransform t = btTransform::getIdentity();
                t.setOrigin(btVector3(muzzle.x, muzzle.y, muzzle.z));
                s.body->setWorldTransform(t);
                s.body->setLinearVelocity(btVector3(dir.x, dir.y, dir.z) * kBulletSpeed);
                s.body->setAngularVelocity(btVector3(0, 0, 0));
                s.endsAt = clock + kBulletLifetime;
                s.live = 0;
                s.carry = 0.0f;
                // The muzzle flash: an effect that lives 1 s.
                flashes[flash++ % flashes.size()] = clock + 1.0;
            }
        }
    }
    void End(Shot& s) {
        btTransform t = btTransform::getIdentity();
        t.setOrigin(btVector3(0, -1000.0f - static_cast<float>(&s - bullets.data()) * 2.0f, 0));
        s.body->setWorldTransform(t);
        s.body->setLinearVelocity(btVector3(0, 0, 0));
        s.endsAt = -1.0;
    }
    void Step() {
        // The cars move on: each kinematic body slides along its heading.
        phase += 0.02;
        for (Mover& m : movers) {
            btTransform t = m.start;
            const btVector3 ahead =
                t.getBasis().getColumn(2) * static_cast<btScalar>(std::fmod(phase * 11.0, 40.0));
            t.setOrigin(t.getOrigin() + ahead);
            m.object->setWorldTransform(t);
        }
        world.stepSimulation(0.02f, 0);
        Tracers(0.02f);
        // Contacts: a projectile touching anything ends.
        btDispatcher& d = *world.getDispatcher();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0 || m->getContactPoint(0).getDistance() > 0.01f) continue;
            // Trigger volumes do not stop a round.
            if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse())
                continue;
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
                if (auto* s = static_cast<Shot*>(o->getUserPointer())) End(*s);
        }
    }
    void Tracers(float dt) {
        struct NotMe : btCollisionWorld::ClosestRayResultCallback {
            NotMe(const btVector3& a, const btVector3& b, const btCollisionObject* me)
                : ClosestRayResultCallback(a, b), me(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != me &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* me;
        };
        for (Shot& s : bullets) {
            if (s.endsAt < 0.0) continue;
            s.carry += 50.0f * dt;
            while (s.carry >= 1.0f && s.live < 4) {
                s.carry -= 1.0f;
                s.tracer[s.live] = s.body->getWorldTransform().getOrigin();
                s.age[s.live++] = 0.0f;
            }
            const btVector3 step = s.body->getLinearVelocity().normalized() * (160.0f * dt);
            for (int k = 0; k < s.live;) {
                s.age[k] += dt;
                if (s.age[k] >= 0.05f) {
                    s.tracer[k] = s.tracer[--s.live];
                    s.age[k] = s.age[s.live];
                    continue;
                }
                const btVector3 to = s.tracer[k] + step;
                NotMe ray(s.tracer[k], to, s.body);
                world.rayTest(s.tracer[k], to, ray);
                s.tracer[k] = ray.hasHit() ? ray.m_hitPointWorld : to;
                ++k;
            }
        }
    }
    void Frame() {
        Fire();
        accumulator += kFrame;
        while (accumulator >= 0.02) {
            accumulator -= 0.02;
            Step();
        }
        clock += kFrame;
        for (Shot& s : bullets)
            if (s.endsAt >= 0.0 && clock >= s.endsAt) End(s);
        for (size_t i = 0; i < loops.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(agents[i]);
            Loop& l = loops[i];
            const float* p = a->npos;
            const glm::vec3 target = l.corners[l.next];
            if (glm::length(glm::vec2(p[0] - target.x, p[2] - target.z)) < 1.5f) {
                l.next = (l.next + 1) % 4;
                Goal(agents[i], l.corners[l.next]);
            }
        }
        crowd->update(static_cast<float>(kFrame), nullptr);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    TwinPairs pairFilter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btSphereShape> ownShape;
    std::vector<Shot> bullets;
    int LiveBullets() const {
        int n = 0;
        for (const Shot& s : bullets) n += s.endsAt >= 0.0;
        return n;
    }
    std::vector<Mover> movers;
    std::vector<double> flashes = std::vector<double>(512, 0.0);
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<Loop> loops;
    std::vector<int> agents, enemyAgents;
    double due = 0.0, clock = 0.0, accumulator = 0.0, phase = 0.0;
    int gun = 0;
    size_t next = 0, flash = 0;
};

// The number of rounds in the air swings with what the guns face, so the
// benchmarks report its mean over the timed frames, counted off the clock.
struct Sampler {
    static constexpr long long kEvery = 60;
    double sum = 0.0;
    int samples = 0;
    template <class F>
    void Take(benchmark::State& state, F count) {
        state.PauseTiming();
        sum += count();
        ++samples;
        state.ResumeTiming();
    }
    double mean() const { return samples ? sum / samples : 0.0; }
};

void Count(benchmark::State& state, long long before, long long frames) {
    state.counters["mallocs_per_frame"] =
        static_cast<double>(ss::bench::Mallocs() - before) / static_cast<double>(frames);
}

void BM_Level20Frame(benchmark::State& state) {
    Level level;
    if (!level.ok) {
        state.SkipWithError("load failed");
        return;
    }
    const long long before = ss::bench::Mallocs();
    long long frames = 0;
    ss::bench::CallgrindWindowOpen();
    Sampler live;
    for (auto _ : state) {
        level.Frame();
        if (++frames % Sampler::kEvery == 0) live.Take(state, [&] { return level.LiveBullets(); });
    }
    ss::bench::CallgrindWindowClose("BM_Level20Frame");
    Count(state, before, frames);
    state.counters["projectiles"] = live.mean();
    state.counters["enemies"] = level.Enemies();
    state.counters["cars"] =
        level.scene->Find("/TrafficSpawner")->GetComponent<ss::TrafficSpawner>()->activeCars();
    int pedestrians = 0;
    level.scene->ForEachObject([&](ss::GameObject& g) {
        pedestrians += g.GetComponent<ss::game::CiviliansAI>() != nullptr;
    });
    state.counters["pedestrians"] = pedestrians;
}
BENCHMARK(BM_Level20Frame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_Level20RawTwin(benchmark::State& state) {
    Level level;
    if (!level.ok) {
        state.SkipWithError("load failed");
        return;
    }
    Twin twin(level);
    const long long before = ss::bench::Mallocs();
    long long frames = 0;
    ss::bench::CallgrindWindowOpen();
    Sampler live;
    for (auto _ : state) {
        twin.Frame();
        if (++frames % Sampler::kEvery == 0) live.Take(state, [&] { return twin.LiveBullets(); });
    }
    ss::bench::CallgrindWindowClose("BM_Level20RawTwin");
    Count(state, before, frames);
    state.counters["projectiles"] = live.mean();
    state.counters["agents"] = static_cast<double>(twin.agents.size() + twin.enemyAgents.size());
    state.counters["kinematic"] = static_cast<double>(twin.movers.size());
}
BENCHMARK(BM_Level20RawTwin)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
