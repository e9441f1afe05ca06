#include "game/level/game_manager.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/level/level_stats.h"
#include "game/level/saved_progress.h"
#include "game/level/timer.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map.h"
#include "kits/traffic/traffic_spawner.h"

namespace ss::game {

// Null until Awake runs and again once the object goes, so callers have to test it. With two
// managers the later Awake wins.
GameManager* GameManager::instance = nullptr;

namespace {

// Empty handles are skipped, so callers can pass optional objects such as driveCanvas without a
// test.
void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}

// True when the object carries the robot form's controls. The form scripts
// live in another area of the game, so the class is recognised by its
// registered name.
bool CarriesRobotControls(const GameObject& g) {
    // With no class registered under this name the answer is false, and ReducePlayerHealth then
    // plays neither the death animation nor the blast.
    const TypeInfo* robot = TypeRegistry::Get().Find("PlayerShootingControls");
    if (!robot) return false;
    for (const auto& c : g.components())
        if (const TypeInfo* t = TypeRegistry::Get().Of(*c); t && t->IsA(*robot)) return true;
    return false;
}

}  // namespace

void GameManager::Reflect(ss::TypeBuilder<GameManager>& t) {
    t.Field("roadCollider", &GameManager::roadCollider)
        .Required()
        .Field("g", &GameManager::g)
        .Required()
        .Field("transformation", &GameManager::transformation)
        .Field("bars", &GameManager::bars)
        .Required()
        .Field("joyStick", &GameManager::joyStick)
        .Required()
        .Field("canvas", &GameManager::canvas)
        .Required()
        .Field("generalUI", &GameManager::generalUI)
        .Required()
        .Field("driveCanvas", &GameManager::driveCanvas)
        .Field("driveCamera", &GameManager::driveCamera)
        .Field("mainCamera", &GameManager::mainCamera)
        .Static("instance", &GameManager::instance)
        .Field("warning", &GameManager::warning)
        .Required()
        .Field("robotPlayer", &GameManager::robotPlayer)
        .Required()
        .Field("crocPlayer", &GameManager::crocPlayer)
        .Field("carPlayer", &GameManager::carPlayer)
        .State("transformAnim", &GameManager::transformAnim)
        .State("car_T_Anim", &GameManager::car_T_Anim)
        .Field("blast", &GameManager::blast)
        .Field("Levels", &GameManager::Levels)
        .Required()
        .State("activeLevel", &GameManager::activeLevel)
        .State("activePlayer", &GameManager::activePlayer)
        .Field("playerPosition", &GameManager::playerPosition)
        .Required()
        .State("levelStats", &GameManager::levelStats)
        .Field("totalXP", &GameManager::totalXP)
        .Field("HealthSlider", &GameManager::HealthSlider)
        .Required()
        .State("gameOver", &GameManager::gameOver)
        .Field("callOnce", &GameManager::callOnce)
        .State("deadOnce", &GameManager::deadOnce)
        .State("isTransforming", &GameManager::isTransforming)
        .Field("animOnce", &GameManager::animOnce)
        .Field("animTwice", &GameManager::animTwice)
        .State("player_num", &GameManager::player_num)
        .State("levelNo", &GameManager::levelNo)
        .Field("playerHealth", &GameManager::playerHealth)
        .Required()
        .State("targetTime", &GameManager::targetTime)
        .State("randomPoints", &GameManager::randomPoints)
        .Field("spawnEnemyQty", &GameManager::spawnEnemyQty)
        .Field("alwaysActiveEnemies", &GameManager::alwaysActiveEnemies)
        .Required()
        .Field("enemyCounter", &GameManager::enemyCounter)
        .Required()
        .State("randomEnemy", &GameManager::randomEnemy)
        .Field("spawnPoints", &GameManager::spawnPoints)
        .Required()
        .State("spawnedEnemy", &GameManager::spawnedEnemy)
        .Field("enemies", &GameManager::enemies)
        .Required()
        .Field("timerRef", &GameManager::timerRef)
        .Required()
        .Field("miniMap", &GameManager::miniMap)
        .Field("miniMapView", &GameManager::miniMapView)
        .Field("transformAudio", &GameManager::transformAudio)
        .Field("myAudio", &GameManager::myAudio)
        .Required()
        .State("num", &GameManager::num)
        .Field("civilians", &GameManager::civilians)
        .Within(0, 1000)
        .State("unusedCar", &GameManager::unusedCar)
        .State("spawnOnce", &GameManager::spawnOnce)
        .State("spawnCounter", &GameManager::spawnCounter)
        .State("spOnce", &GameManager::spOnce)
        .ContentCheck(&GameManager::CheckContent)
        .Op("StartLevel", &GameManager::StartLevel)
        .Op("WaitAnimationClip", &GameManager::WaitAnimationClip)
        .Op("SP_Player", &GameManager::SP_Player)
        .Op("StartTimer", &GameManager::StartTimer)
        .Op("SpawnEnemy", &GameManager::SpawnEnemy)
        .Op("CheckSpawnRand", &GameManager::CheckSpawnRand)
        .Op("SpawnEnemyOnce", &GameManager::SpawnEnemyOnce)
        .Op("StopWarning", &GameManager::StopWarning)
        .Op("ReducePlayerHealth", &GameManager::ReducePlayerHealth)
        .Op("DisableUnlockAnim", &GameManager::DisableUnlockAnim)
        .Op("Transformation", &GameManager::Transformation)
        .Op("Conversion", &GameManager::Conversion);
}

// Clears the pointer only while it names this object. The class can be copied, and destroying a
// copy must not unhook the live manager.
GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
    if (TrafficSpawner* spawner = g.get()) unusedCar = spawner->parkingPosition();
}

void GameManager::Start() {
    if (MeshCollider* road = roadCollider.get()) road->SetEnabled(false);

    // Child order is a rule for the content: child 0 of the copy becomes car_T_Anim and child 1
    // transformAnim. A missing child leaves its handle unassigned.
    if (GameObject* t = transformation.get()) {
        GameObject& copy = engine().Instantiate(*t);
        if (Transform* c0 = copy.transform().GetChild(0)) car_T_Anim = &c0->gameObject();
        if (Transform* c1 = copy.transform().GetChild(1)) transformAnim = &c1->gameObject();
    }
    SetActive(driveCanvas, false);
    SetActive(driveCamera, false);

    const int slots = alwaysActiveEnemies > 0 ? alwaysActiveEnemies : 0;
    // One slot per enemy of the first wave, sized before StartLevel can schedule SpawnEnemy, which
    // records into them by index. The zeros also make CheckSpawnRand(0) fail, which keeps point 0
    // out of the first wave.
    randomPoints.assign(slots, 0);
    spawnedEnemy.assign(slots, Ref<Transform>());

    // Every level but the first starts at once; the first waits for the
    // opening story to be closed. The test is (value - 1) < 19 unsigned, so
    // any value outside 1..19 waits too.
    const int stored = engine().store().GetInt(progress::kCurrentLevel);
    // Worked through: 1 becomes 0 and 19 becomes 18, so both start; 20 becomes 19 and waits; 0
    // becomes -1, which wraps to 4294967295 and waits.
    if (static_cast<unsigned>(stored - 1) < 19u) {
        // Set first, because MoveToRandomStartPoint returns without moving anything while
        // activePlayer is empty.
        activePlayer = robotPlayer;
        SetActive(activePlayer, true);
        MoveToRandomStartPoint();
        ShowLevelInterface();
        StartLevel();
    }

    if (GameObject* c = civilians.get()) engine().Instantiate(*c);
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Each early return leaves the countdown and the spawning unstarted. The order matters: targetTime
// has to be filled from the level's stats before StartTimer passes it on.
void GameManager::StartLevel() {
    levelNo = engine().store().GetInt(progress::kCurrentLevel);
    Transform* levels = Levels.get();
    Transform* level = levels ? levels->GetChild(levelNo) : nullptr;
    if (!level) {
        // A stored index the content has no level for (a store written by
        // another build): nothing starts rather than a level out of range.
        log::Error("GameManager.StartLevel: no level " + std::to_string(levelNo) +
                   " under Levels (it has " + std::to_string(levels ? levels->childCount() : 0) +
                   ")");
        return;
    }
    activeLevel = &level->gameObject();
    // Activated before the LevelStats check, so a level without stats is active but gets no timer,
    // slider limits or enemies.
    activeLevel->SetActive(true);
    levelStats = activeLevel->GetComponent<LevelStats>();
    if (!levelStats) {
        log::Error("GameManager.StartLevel: level " + activeLevel->Path() + " has no LevelStats");
        return;
    }
    targetTime = levelStats->time;

    if (UIManager* ui = UIManager::instance) {
        if (Slider* xp = ui->XP.get()) xp->SetMaxValue(static_cast<float>(totalXP));
        if (Slider* lp = ui->levelPoints.get())
            lp->SetMaxValue(static_cast<float>(levelStats->pointsToWin));
        ui->ShowLevelPoints();
    }
    // The bar's full mark is the health held at this moment, so this has to run before damage
    // lowers playerHealth.
    if (Slider* health = HealthSlider.get()) health->SetMaxValue(playerHealth);
    StartTimer();
    Invoke("SpawnEnemy", 3.0f);
}

// The route that shows a clip first: it waits, hides clip `index`, then repeats the steps Start
// uses for stored levels 1 to 19. An index outside animationClips hides nothing, and the level
// still begins.
ss::Routine GameManager::WaitAnimationClip(float time, int index) {
    co_await WaitForSeconds(time);
    if (UIManager* ui = UIManager::instance)
        if (index >= 0 && index < static_cast<int>(ui->animationClips.size()))
            SetActive(ui->animationClips[index], false);
    activePlayer = robotPlayer;
    SetActive(activePlayer, true);
    MoveToRandomStartPoint();
    ShowLevelInterface();
    StartLevel();
}

// Registered by name as an Op, unlike the private helper it calls; it moves whichever form is
// active now.
void GameManager::SP_Player() {
    MoveToRandomStartPoint();
}

void GameManager::StartTimer() {
    if (Timer* timer = timerRef.get()) timer->StartTimer(targetTime);
}

void GameManager::StopWarning() {
    if (Image* w = warning.get()) w->gameObject().SetActive(false);
}

void GameManager::NoteHitSource(glm::vec3 from) {
    pendingSource_ = from;
    hasPendingSource_ = true;
}

void GameManager::ReducePlayerHealth(float damage) {
    // The noted place belongs to this hit alone: a later hit from a striker
    // that notes none (a scenario's call) must not point at an old shooter.
    lastHit_.from = pendingSource_;
    lastHit_.hasSource = hasPendingSource_;
    ++lastHit_.count;
    hasPendingSource_ = false;
    Invoke("StopWarning", 2.0f);
    // The level's share of each hit; the strikers' own damage is the same
    // on every level.
    if (const LevelStats* stats = levelStats.get()) damage *= stats->damageTaken;
    playerHealth -= damage;
    if (Image* w = warning.get()) w->gameObject().SetActive(true);
    if (Slider* health = HealthSlider.get()) health->SetValue(playerHealth);
    if (playerHealth > 0.0f || !deadOnce) return;

    deadOnce = false;
    gameOver = true;
    // The robot falls and blows up here; the other forms watch the health
    // themselves and show their own wrecks.
    if (GameObject* player = activePlayer.get(); player && CarriesRobotControls(*player)) {
        if (Animator* anim = player->GetComponentInChildren<Animator>()) anim->SetTrigger("Death");
        if (GameObject* b = blast.get()) {
            const Transform& at = player->transform();
            GameObject& copy = engine().Instantiate(*b, at.position(), at.rotation());
            engine().Destroy(copy, 2.0f);
        }
    }
    if (UIManager* ui = UIManager::instance) {
        for (size_t i = 0; i < ui->Controls.size() && i < 2; ++i) SetActive(ui->Controls[i], false);
        ui->Invoke("LoseDelay", 2.5f);
    }
}

void GameManager::DisableUnlockAnim() {
    if (UIManager* ui = UIManager::instance) ui->DisableUnlockAnims();
}

// Range leaves out its upper bound, so 3 points give index 0, 1 or 2. The childCount test avoids
// drawing from an empty range.
void GameManager::MoveToRandomStartPoint() {
    GameObject* player = activePlayer.get();
    Transform* points = playerPosition.get();
    if (!player || !points || points->childCount() == 0) return;
    Transform* point = points->GetChild(random().Range(0, points->childCount()));
    player->transform().SetPosition(point->position());
}

void GameManager::ShowLevelInterface() {
    // Under the opening story the player has no controls yet (the control
    // canvas and the joystick): closing it shows them.
    UIManager* ui = UIManager::instance;
    const bool storyUp = ui && ui->storyOpen();
    for (size_t i = 0; i < canvas.size() && i < 2; ++i)
        if (i != 0 || !storyUp) SetActive(canvas[i], true);
    if (Transform* general = generalUI.get()) general->gameObject().SetActive(true);
    SetActive(bars, true);
    if (storyUp) return;
    SetActive(joyStick, true);
    if (ui) SetActive(ui->playerControls, true);
}

}  // namespace ss::game
