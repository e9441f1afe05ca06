#pragma once
// The game teaches its rules in play: the first time each matters in a
// player's save, a short prompt in the upper middle of the screen, under the
// bars, names what to do and the key, button or on-screen control that does
// it, as bound now:
//
// - a soldier within reach: walk into it (bullets and the stomp don't hurt
//   soldiers);
// - a robot shooter or tank in sight: FIRE and MISSILE;
// - health running low;
// - the first power held: its button;
// - the first level that offers the beast, then the car: the form button.
//
// One prompt at a time. Doing what it says takes it down, and so does the
// situation ending. Each lesson is stored under its own key ("Taught.Soldier"
// and so on) with 1 the moment its prompt first shows, so it never shows
// again in that save. Nothing shows while the opening story, the pause, a
// result or the loading panel is up; a prompt caught by the pause comes back
// with the game.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class EnemyFireGrounded;
class GameManager;
class PressWatch;

enum class Lesson { Soldier, Shooter, LowHealth, Power, Beast, Car };
inline constexpr int kLessonCount = 6;

struct LessonInfo {
    const char* name;      // as the prompt's `showing` reads it
    const char* storeKey;  // 1 once its prompt has shown in this save
};
// In the order they are offered when several are due at once.
inline constexpr std::array<LessonInfo, kLessonCount> kLessons = {{
    {"Soldier", "Taught.Soldier"},
    {"Shooter", "Taught.Shooter"},
    {"LowHealth", "Taught.LowHealth"},
    {"Power", "Taught.Power"},
    {"Beast", "Taught.Beast"},
    {"Car", "Taught.Car"},
}};

class TeachingPrompts : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<TeachingPrompts>& t);
    static std::string CheckContent(const TeachingPrompts& p);

    void Start() override;
    void LateUpdate() override;

    // The lesson on screen (or held back by a panel), if any.
    bool hasLesson() const { return current_ >= 0; }
    Lesson lesson() const { return static_cast<Lesson>(current_); }
    // Its name ("Soldier"), empty when none.
    std::string showing() const;
    // The on-screen controls a lesson's text names (only those that exist).
    std::vector<ss::GameObject*> NamedControls(Lesson lesson) const;

    // The card and its text.
    Ref<GameObject> card;
    Ref<ss::Text> label;

    // Texts; "{Action}" is filled with what does the action now.
    std::string soldierText;
    std::string shooterText;
    std::string lowHealthText;
    // One per power, in the power buttons' order.
    std::vector<std::string> powerTexts;
    std::string beastText;
    std::string carText;

    // The controls each text names.
    std::vector<Ref<GameObject>> moveControls;   // soldier and low health
    std::vector<Ref<GameObject>> fireControls;   // FIRE and MISSILE of every form
    std::vector<Ref<GameObject>> powerControls;  // one per power
    std::vector<Ref<GameObject>> beastControls;
    std::vector<Ref<GameObject>> carControls;

    // Metres from the player's form within which a soldier is in reach, and
    // a robot shooter or tank can be in sight (inside `viewAngle` degrees of
    // where the camera looks, with nothing solid in between).
    float soldierReach = 40.0f;
    float sightRange = 60.0f;
    float viewAngle = 40.0f;
    // Health below which the player is warned.
    float lowHealth = 35.0f;
    // The first level indices whose play offers the beast and the car, and
    // the seconds of play before those prompts.
    int beastFromLevel = 1;
    int carFromLevel = 2;
    float formAfter = 10.0f;
    // Seconds a situation must stay over before its prompt goes, and
    // between one prompt going and the next showing.
    float linger = 1.5f;
    float gap = 2.0f;
    // Seconds a prompt stays on screen at most: one whose action the player
    // does not take (a beast never called) must not hold back the lessons
    // after it for the rest of the level.
    float longest = 8.0f;

  private:
    bool Blocked() const;
    bool Taught(int lesson) const { return (taught_ >> lesson) & 1u; }
    bool Holds(Lesson lesson);
    bool Done(Lesson lesson);
    void Show(int lesson);
    // The first lesson not yet taught whose moment this is, from `before`
    // down the list (-1: none).
    int Due(int before);
    void Finish();
    void Refresh();
    std::string_view TextOf(Lesson lesson) const;

    // Situations (teaching_situations.cpp).
    ss::GameObject* FormOnFoot() const;  // the robot or the car, when steering
    void LookForSoldiers();
    bool SoldierInReach(float reach) const;
    bool SoldierCrushed();
    bool ShooterInSight() const;
    bool InView(const ss::GameObject& form, const ss::GameObject& foe) const;
    bool Fired() const;
    bool RobotSteering() const;
    bool FormPromptDue(int fromLevel) const;
    int PowerHeld() const;

    uint32_t taught_ = 0;
    int current_ = -1;
    float lingerLeft_ = 0.0f;
    float gapLeft_ = 0.0f;
    float shownFor_ = 0.0f;
    float playTime_ = 0.0f;
    float lookIn_ = 0.0f;
    int power_ = -1;
    bool powerRead_ = false;
    bool visible_ = false;
    // The named controls' watches and their count when the prompt showed.
    std::vector<Ref<PressWatch>> watches_;
    int pressesAtShow_ = 0;
    // Soldiers alive near the player at the last look.
    std::vector<Ref<EnemyFireGrounded>> soldiers_;
    uint32_t settingsShown_ = 0;
    uint32_t deviceShown_ = 0;
    std::string text_;  // reused, so a steady frame allocates nothing
};

}  // namespace ss::game
