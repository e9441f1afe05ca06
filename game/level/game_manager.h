#pragma once
// The level manager of the gameplay scene. All 20 levels are children of
// `Levels`; the manager activates the one of the stored level index, places
// the robot at a random start point, starts the countdown, spawns the first
// wave of enemies on distinct spawn points and replaces killed ones, tracks
// the player's health and handles the player's death. It also owns the
// player's form objects and the switches between them.
//
// Every other script reaches it through `GameManager::instance`.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event_data.h"

namespace ss {
template <class T>
class TypeBuilder;
class AudioSource;
class MeshCollider;
class MiniMap;
class Slider;
class Image;
class TrafficSpawner;
}  // namespace ss

namespace ss::game {

class LevelStats;
class Timer;

class GameManager : public ss::Behaviour {
  public:
    GameManager() = default;
    GameManager(const GameManager&) = default;
    ~GameManager() override;
    static void Reflect(ss::TypeBuilder<GameManager>& t);
    // Content that could never fill the first wave is refused at load.
    static std::string CheckContent(const GameManager& m);

    // Engine moments.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartLevel();
    ss::Routine WaitAnimationClip(float time, int index);
    void SP_Player();
    void StartTimer();
    void SpawnEnemy();
    bool CheckSpawnRand(int randspawn) const;
    void SpawnEnemyOnce(int spawnValue);
    void StopWarning();
    // A striker that knows where its hit comes from says so just before it
    // calls ReducePlayerHealth; the next hit carries that place to the
    // interface's marker. A hit with no place noted beforehand has none.
    void NoteHitSource(glm::vec3 from);
    void ReducePlayerHealth(float damage);
    void DisableUnlockAnim();
    // Form switches (game_manager_transformation.cpp): a transition index,
    // 0 robot to beast, 1 beast to robot, 2 robot to car, 3 car to robot.
    void Transformation(int player);
    ss::Routine Conversion(float time);

    static GameManager* instance;

    // Level content, in declaration order.
    Ref<ss::MeshCollider> roadCollider;
    Ref<ss::TrafficSpawner> g;
    Ref<GameObject> transformation;
    Ref<GameObject> bars;
    Ref<GameObject> joyStick;
    std::vector<Ref<GameObject>> canvas;
    Ref<Transform> generalUI;
    Ref<GameObject> driveCanvas;
    Ref<GameObject> driveCamera;
    Ref<GameObject> mainCamera;
    Ref<ss::Image> warning;
    Ref<GameObject> robotPlayer;
    Ref<GameObject> crocPlayer;
    Ref<GameObject> carPlayer;
    Ref<GameObject> transformAnim;
    Ref<GameObject> car_T_Anim;
    Ref<GameObject> blast;
    Ref<Transform> Levels;
    Ref<GameObject> activeLevel;
    Ref<GameObject> activePlayer;
    Ref<Transform> playerPosition;
    Ref<LevelStats> levelStats;
    int totalXP = 0;
    Ref<ss::Slider> HealthSlider;
    bool gameOver = false;
    bool callOnce = true;
    bool deadOnce = true;
    bool isTransforming = false;
    bool animOnce = true;
    bool animTwice = true;
    int player_num = 0;
    int levelNo = 0;
    float playerHealth = 0.0f;
    float targetTime = 0.0f;
    std::vector<int> randomPoints;
    int spawnEnemyQty = 0;
    int alwaysActiveEnemies = 0;
    int enemyCounter = 0;
    Ref<Transform> spawnPoints;
    std::vector<Ref<Transform>> spawnedEnemy;
    std::vector<Ref<Transform>> enemies;
    Ref<Timer> timerRef;
    Ref<GameObject> miniMap;
    Ref<ss::MiniMap> miniMapView;
    std::vector<std::string> transformAudio;
    Ref<ss::AudioSource> myAudio;
    int num = 0;
    Ref<GameObject> civilians;
    glm::vec3 unusedCar{0.0f};
    bool spawnOnce = true;
    int spawnCounter = 0;
    bool spOnce = false;

    // The latest hit on the player, for the interface's hit marker: where it
    // came from (when its striker noted a place) and how many hits there
    // have been, so a reader sees each new hit once.
    struct PlayerHit {
        glm::vec3 from{0.0f};
        bool hasSource = false;
        int count = 0;
    };
    const PlayerHit& lastHit() const { return lastHit_; }

  private:
    // Places the active form at a random start point (position only).
    void MoveToRandomStartPoint();
    // The shared "level begins" activation of scene start and the clip routine.
    void ShowLevelInterface();
    GameObject& SpawnAt(const Transform& templ, const Transform& point);

    int randomEnemy = 0;
    PlayerHit lastHit_;
    // Noted by the striker of the hit about to be dealt.
    glm::vec3 pendingSource_{0.0f};
    bool hasPendingSource_ = false;
    // Never filled: the joystick's release after a form change needs none.
    ss::PointerEventData pData;
};

}  // namespace ss::game
