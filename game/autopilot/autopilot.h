#pragma once
// The autopilot: a player made of code. Before every frame it looks at what
// a player would see (which panel is up, where the enemies are, where the
// robot is heading, whether the guns have locked on) and says what to touch:
// the joystick's axes, the fire and missile buttons held or let go, a press
// on a button of the interface. It reads the game and never changes it; the
// front end that runs it sends the touches through the same virtual input a
// finger or a key would, so whatever it does a player could do.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/autopilot/retreat_choice.h"
#include "game/autopilot/skill_profile.h"
#include "game/autopilot/target_choice.h"

namespace ss {
class Engine;
class GameObject;
class Scene;
}  // namespace ss

namespace ss::game {

// One touch, in the words of a scenario line (`axis`, `hold`, `release`,
// `press`), so a session can be written down and played again.
struct PilotTouch {
    enum class Kind { Axis, Hold, Release, Press };
    Kind kind = Kind::Axis;
    std::string name;  // an axis name, or the path of an interface object
    float value = 0.0f;
};

// Kills by kind, as the autopilot saw enemies fall.
struct PilotKills {
    int soldiers = 0;
    int robots = 0;
    int tanks = 0;
    int zombies = 0;
    int total() const { return soldiers + robots + tanks + zombies; }
};

class Autopilot {
  public:
    enum class Outcome { Playing, Won, Lost };

    // `levelNumber` is the level a player sees (1 to 20) to pick in level
    // select; `skill` how well it plays.
    explicit Autopilot(int levelNumber, SkillProfile skill = SkillProfile::Expert());
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // What to touch before the next frame (appended to `out`).
    void Decide(Engine& engine, std::vector<PilotTouch>& out);

    Outcome outcome() const { return outcome_; }
    // After a win: press the win panel's Next and play the level it starts;
    // after a loss: press the lose panel's Restart and play the level again.
    void Continue();
    // A player takes over: let go of every axis and button it holds.
    void LetGo(std::vector<PilotTouch>& out);
    // The level played (1-based), once the gameplay scene has started one.
    int levelPlayed() const { return levelPlayed_; }
    // Game seconds from the story's confirm to the level's end (or now).
    float secondsPlayed() const { return secondsPlayed_; }
    const PilotKills& kills() const { return kills_; }
    int points() const { return points_; }
    float healthLeft() const { return health_; }
    const SkillProfile& skill() const { return skill_; }

  private:
    struct Seen {
        Ref<GameObject> object;
        FoeKind kind = FoeKind::Soldier;
    };

    void Menus(Engine& engine, Scene& scene, std::vector<PilotTouch>& out);
    void Play(Engine& engine, Scene& scene, std::vector<PilotTouch>& out);
    struct Foe {
        glm::vec3 position{0.0f};
        FoeKind kind = FoeKind::Soldier;
        bool inSight = true;  // nothing solid between the guns and it
        Ref<GameObject> object;
    };
    // What it saw at a moment, kept for as long as it takes to react.
    struct Glimpse {
        double at = 0.0;
        std::vector<Foe> foes;
    };
    // How near it stands to an enemy of a kind: backs off inside `nearest`,
    // walks on beyond `farthest`.
    struct Band {
        float nearest = 0.0f;
        float farthest = 0.0f;
    };

    void Fight(Engine& engine, Scene& scene, std::vector<PilotTouch>& out);
    // What to go for among the live enemies and the traffic cars in reach,
    // as it saw them its reaction time ago (left in `foes_`).
    // `form`'s reach: a beast's shots and blows pass soldiers by; the car is
    // taken for an enemy far off, not for the traffic about it.
    enum class Reach { Robot, Beast, Car };
    const Foe* Choose(Scene& scene, const GameObject& form, float health,
                      Reach reach = Reach::Robot);
    // The live enemies and traffic cars in reach now, into `into`.
    void Look(Scene& scene, const GameObject& form, std::vector<Foe>& into);
    // Keeps of `foes` what the screen shows: in line of sight or a dot on
    // the minimap within its range; with none such, the dots on its edge.
    void KeepShown(std::vector<Foe>& foes);
    // Keeps `now`'s look and fills `foes_` with the one of the reaction
    // time ago (nothing, until it has looked that long).
    void Remember(double now, const std::vector<Foe>& seen);
    void Forget();
    // The soldiers' rule (walk into them) is known: always, or once the
    // game has taught it.
    bool KnowsSoldiers() const;
    // Several enemies up close, the stomp spent: the beast's shots and blows
    // go on where the robot would wait for its refill.
    // Not within a rest after the last spell, nor low on health.
    bool BeastSuits(Scene& scene, glm::vec3 at, double now, float health) const;
    // In the beast: shots and blows at what is near, back to the robot when
    // nothing is or after a while.
    void Beast(Engine& engine, Scene& scene, GameObject& beast, std::vector<PilotTouch>& out);
    void LetGoOfBeast(std::vector<PilotTouch>& out);
    static bool InSight(Scene& scene, const GameObject& robot, glm::vec3 point,
                        const GameObject& foe);
    static Band BandFor(FoeKind kind, float health, bool knowsSoldiers = true);
    // The point to walk to next on the way from `from` to `to`: the next
    // corner of a path on the level's navigation mesh, or `to` without one.
    // The query is the scene's (`PilotPaths`), so none outlives its mesh.
    glm::vec3 Toward(Scene& scene, glm::vec3 from, glm::vec3 to, double now);
    // Low on health with a robot shooter in reach: the one to back away
    // from, or none.
    const Foe* Retreat(Scene& scene, glm::vec3 at);
    void Idle(std::vector<PilotTouch>& out);
    // In the car: steer along the path with the drive buttons, out again
    // near the target, after a long drive or when stuck.
    void Drive(Engine& engine, Scene& scene, GameObject& car, std::vector<PilotTouch>& out);
    // The car was asked for at `now`, the robot standing at `at`.
    void StartDriving(double now, glm::vec3 at);
    // Seconds on foot after leaving the car before it is taken again.
    static constexpr double kCarRest = 20.0;
    void StopDriving(std::vector<PilotTouch>& out);
    void CountKills(Scene& scene);
    // A press on the object at `path` if it is there and showing, at most
    // one press every half second, as a finger would.
    bool PressIfShown(Engine& engine, Scene& scene, const std::string& path,
                      std::vector<PilotTouch>& out);
    void SetAxis(const char* name, float value, float& current, std::vector<PilotTouch>& out);
    void SetHeld(const std::string& path, bool held, bool& current, std::vector<PilotTouch>& out);

    Engine* engine_ = nullptr;  // the one Decide last looked at
    int levelNumber_ = 0;
    SkillProfile skill_;
    Outcome outcome_ = Outcome::Playing;
    int levelPlayed_ = 0;
    float secondsPlayed_ = 0.0f;
    double playStartedAt_ = -1.0;
    double lastPressAt_ = -1.0;
    double adSince_ = -1.0;  // unscaled time a full-screen ad showed from
    double missileAt_ = -10.0;
    PilotKills kills_;
    int points_ = 0;
    float health_ = 0.0f;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    bool firing_ = false;
    bool missileHeld_ = false;
    std::string pressNext_;       // a finished level waits for this press
    bool awaitingLevel_ = false;  // pressed; the old level still shows
    std::vector<Seen> seen_;
    std::vector<Foe> foes_;        // what it acts on, reused every frame
    std::vector<Foe> sight_;       // what it sees now, when it reacts late
    std::vector<Glimpse> memory_;  // a ring of recent looks
    size_t memoryNext_ = 0;
    size_t memoryCount_ = 0;
    // The minimap's dots, each with whether it lies within the map's range
    // (or on its edge); reused every frame.
    std::vector<std::pair<const GameObject*, bool>> dots_;
    std::vector<Ref<GameObject>> soldiers_;  // looked up every few frames
    int soldiersAt_ = -1;
    std::vector<Ref<GameObject>> traffic_;     // the hatchbacks, looked up with the soldiers
    std::vector<TargetCandidate> candidates_;  // reused every frame
    bool tiger_ = false;                       // which beast the level has
    bool beastFire_ = false;
    bool beastMissile_ = false;
    double beastSince_ = -1.0;
    float beastHealth_ = 0.0f;  // the health it was called with
    double beastAt_ = -100.0;   // when the last beast spell ended
    std::vector<glm::vec3> path_;
    glm::vec3 pathGoal_{0.0f};
    double pathAt_ = -10.0;
    Ref<GameObject> target_;
    std::vector<Threat> threats_;  // reused every frame
    bool retreating_ = false;
    double touchingSince_ = -1.0;
    double backOffUntil_ = -1.0;
    bool gasHeld_ = false;
    bool brakeHeld_ = false;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    double drivingSince_ = -1.0;
    double stuckSince_ = -1.0;
    glm::vec3 lastCarPosition_{0.0f};
    int carStucks_ = 0;           // times stuck in this drive
    bool backingUp_ = false;      // turning toward a way behind
    double unstickUntil_ = -1.0;  // going the other way out of being stuck
    bool unstickBackward_ = false;
    double carRestUntil_ = -1.0;  // on foot until then after leaving the car
};

}  // namespace ss::game
