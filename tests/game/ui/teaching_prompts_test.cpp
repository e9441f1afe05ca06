// The rules taught in play: which prompt a situation brings, what it names,
// what takes it down, that it is stored, and where it stands on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/level/game_manager.h"
#include "game/settings/last_device.h"
#include "game/settings/player_settings.h"
#include "game/ui/teaching_prompts.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::kLessons;
using game::Lesson;
using game::TeachingPrompts;

constexpr const char* kPrompt = "/Canvas/Prompt";
constexpr const char* kCard = "/Canvas/Prompt/Card";

// The shipped level after its story, closed as a player closes it.
void Play(GameplayTest& t, int level) {
    ASSERT_TRUE(t.Load(level));
    t.Frames(1);
    t.CloseStory();
    t.Frames(1);
}

// Every lesson but `keep` already taught in this save.
void TaughtAllBut(GameplayTest& t, Lesson keep) {
    for (int i = 0; i < game::kLessonCount; ++i)
        if (i != static_cast<int>(keep)) t.store().SetInt(kLessons[i].storeKey, 1);
}

TeachingPrompts& Prompts(GameplayTest& t) {
    return *t.Object(kPrompt).GetComponent<TeachingPrompts>();
}

std::string Showing(GameplayTest& t) {
    return Prompts(t).showing();
}

std::string Shown(GameplayTest& t) {
    return t.Object("/Canvas/Prompt/Card/Text").GetComponent<Text>()->text;
}

GameObject& Robot(GameplayTest& t) {
    return *t.gm().robotPlayer;
}

// A copy of the level manager's enemy template `kind` (0 soldier, 1 robot
// shooter, 2 tank) `ahead` metres in front of the player's form.
GameObject& EnemyAhead(GameplayTest& t, int kind, float ahead) {
    const Transform& robot = t.gm().activePlayer->transform();
    return t.engine().Instantiate(t.gm().enemies[kind]->gameObject(),
                                  robot.position() + robot.forward() * ahead,
                                  glm::quat(1, 0, 0, 0));
}

// A finger's tap on a control, down and up between two frames.
void Tap(GameplayTest& t, const std::string& path) {
    const Rect r = t.Object(path).GetComponent<RectTransform>()->PixelRect();
    const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    PointerInput& pointer = UiSystem::Of(t.engine()).pointer();
    pointer.Down(3, centre);
    pointer.Up(3, centre);
}

struct Situation {
    const char* name;
    int level;
    Lesson lesson;
    // Brings the situation about; the seconds to play after it.
    std::function<void(GameplayTest&)> make;
    double play;
    // What the text must name, as bound by default.
    std::vector<std::string> names;
};

const std::vector<Situation>& Situations() {
    static const std::vector<Situation> kSituations = {
        {"a soldier 15 m ahead",
         0,
         Lesson::Soldier,
         [](GameplayTest& t) { EnemyAhead(t, 0, 15); },
         0.5,
         {"(stick, W)", "bullets and the stomp don't hurt"}},
        {"a tank 20 m ahead",
         0,
         Lesson::Shooter,
         [](GameplayTest& t) { EnemyAhead(t, 2, 20); },
         0.2,
         {"FIRE (Space)", "MISSILE (K)"}},
        {"health at 30",
         0,
         Lesson::LowHealth,
         [](GameplayTest& t) { t.gm().ReducePlayerHealth(70); },
         0.2,
         {"(stick, S)"}},
        {"the first power, granted by level index 2",
         2,
         Lesson::Power,
         [](GameplayTest&) {},
         0.2,
         {"WHACK", "POWER 1 (5)"}},
        {"level index 1 after 10 s of play",
         1,
         Lesson::Beast,
         [](GameplayTest&) {},
         10.2,
         {"BEAST (Q)"}},
        {"level index 2 after 10 s of play",
         2,
         Lesson::Car,
         [](GameplayTest&) {},
         10.2,
         {"CAR (E)", "ROBOT (E)"}},
    };
    return kSituations;
}

TEST(TeachingPrompts, EachSituationShowsItsPromptNamingTheKeysBoundNow) {
    for (const Situation& s : Situations()) {
        SCOPED_TRACE(s.name);
        GameplayTest t;
        TaughtAllBut(t, s.lesson);
        Play(t, s.level);
        const char* key = kLessons[static_cast<int>(s.lesson)].storeKey;
        if (s.lesson != Lesson::Power) {
            // Nothing to teach before the situation: the level alone is quiet.
            t.Advance(s.lesson == Lesson::Beast || s.lesson == Lesson::Car ? 5.0 : 0.5);
            EXPECT_EQ(Showing(t), "");
            EXPECT_FALSE(t.Active(kCard));
            EXPECT_EQ(t.store().GetInt(key), 0);
        }
        s.make(t);
        t.Advance(s.play);
        EXPECT_EQ(Showing(t), kLessons[static_cast<int>(s.lesson)].name);
        EXPECT_TRUE(t.Active(kCard));
        EXPECT_EQ(t.store().GetInt(key), 1) << "stored the moment it shows";
        for (const std::string& name : s.names)
            EXPECT_NE(Shown(t).find(name), std::string::npos) << Shown(t) << " lacks " << name;
    }

    // The names follow the bindings and the hands on the game: FIRE bound
    // to F, then a controller last played with.
    GameplayTest t;
    TaughtAllBut(t, Lesson::Shooter);
    Play(t, 0);
    EnemyAhead(t, 2, 20);
    t.Advance(0.2);
    ASSERT_EQ(Showing(t), "Shooter");
    game::PlayerSettings& settings = game::PlayerSettings::Of(t.engine());
    settings.BindKey(*game::PlayerSettings::ActionNamed("FireBullets"), SDLK_f);
    t.Frames(1);
    EXPECT_NE(Shown(t).find("FIRE (F)"), std::string::npos) << Shown(t);
    EXPECT_EQ(Shown(t).find("Space"), std::string::npos) << Shown(t);
    game::LastDevice::Of(t.engine()).Use(game::Device::Controller);
    t.Frames(1);
    EXPECT_NE(Shown(t).find("FIRE (A)"), std::string::npos) << Shown(t);
    EXPECT_NE(Shown(t).find("MISSILE (B)"), std::string::npos) << Shown(t);
    game::LastDevice::Of(t.engine()).Use(game::Device::Keyboard);
    t.Frames(1);
    EXPECT_NE(Shown(t).find("FIRE (F)"), std::string::npos) << Shown(t);
}

TEST(TeachingPrompts, OnePromptAtATimeAndTheNextAfterAGap) {
    GameplayTest t;
    // The first wave's robot shooters and tanks are left out of it.
    TaughtAllBut(t, Lesson::Soldier);
    t.store().SetInt("Taught.LowHealth", 0);
    Play(t, 0);
    EnemyAhead(t, 0, 15);
    t.Advance(0.5);
    ASSERT_EQ(Showing(t), "Soldier");
    t.gm().ReducePlayerHealth(70);
    t.Advance(0.5);
    EXPECT_EQ(Showing(t), "Soldier") << "one at a time";
    EXPECT_EQ(t.store().GetInt("Taught.LowHealth"), 0) << "the one waiting is not stored";
    // Walked away from: it goes once its time to linger is up, and the next
    // waits out the gap.
    t.engine().activeScene().ForEachObject([](GameObject& g) {
        if (g.GetComponent<game::EnemyFireGrounded>())
            g.transform().SetPosition(glm::vec3(140, 0, 140));
    });
    t.Advance(1.4);
    EXPECT_EQ(Showing(t), "Soldier");
    t.Advance(0.2);
    EXPECT_EQ(Showing(t), "");
    EXPECT_FALSE(t.Active(kCard));
    t.Advance(1.8);
    EXPECT_EQ(Showing(t), "");
    t.Advance(0.3);
    EXPECT_EQ(Showing(t), "LowHealth");
}

// A prompt whose action the player never takes goes after its longest
// time, and a lesson that keeps the robot alive takes over at once from one
// about a form: the beast's prompt on a level the player never calls it must
// not hold back the soldier rule for the rest of the level.
TEST(TeachingPrompts, AnUnheededPromptGoesInTimeAndASoldierTakesOverFromTheBeast) {
    {
        GameplayTest t;
        TaughtAllBut(t, Lesson::Beast);
        Play(t, 1);
        t.Advance(10.2);
        ASSERT_EQ(Showing(t), "Beast");
        const float longest = Prompts(t).longest;
        t.Advance(longest - 0.5);
        EXPECT_EQ(Showing(t), "Beast") << "still up within its time";
        t.Advance(0.7);
        EXPECT_EQ(Showing(t), "") << "gone after " << longest << " s, beast never called";
        EXPECT_EQ(t.store().GetInt("Taught.Beast"), 1);
    }
    {
        GameplayTest t;
        TaughtAllBut(t, Lesson::Beast);
        t.store().SetInt("Taught.Soldier", 0);
        Play(t, 1);
        // The waves' soldiers are kept away from the robot until the beast's
        // moment comes.
        for (int second = 0; second < 11; ++second) {
            t.engine().activeScene().ForEachObject([](GameObject& g) {
                if (g.GetComponent<game::EnemyFireGrounded>())
                    g.transform().SetPosition(glm::vec3(140, 0, 140));
            });
            t.Advance(second < 10 ? 1.0 : 0.2);
        }
        ASSERT_EQ(Showing(t), "Beast");
        EnemyAhead(t, 0, 15);
        t.Advance(0.5);
        EXPECT_EQ(Showing(t), "Soldier") << "the soldier in reach comes first, without the gap";
        EXPECT_EQ(t.store().GetInt("Taught.Soldier"), 1);
    }
}

struct Dismissal {
    const char* name;
    int level;
    Lesson lesson;
    std::function<void(GameplayTest&)> make;
    // What the player does (or what happens), and the seconds after it.
    std::function<void(GameplayTest&)> act;
    double after;
};

TEST(TeachingPrompts, DoingWhatAPromptSaysOrTheMomentPassingTakesItDown) {
    const Dismissal cases[] = {
        {"walking into the soldier", 0, Lesson::Soldier,
         [](GameplayTest& t) { EnemyAhead(t, 0, 8); },
         [](GameplayTest& t) {
             // Walks until the soldier under its feet is crushed: the prompt
             // goes that frame, not after the moment has lingered.
             t.engine().input().SetAxis("Vertical", 1);
             bool crushed = false;
             for (int frame = 0; frame < 240 && !crushed; ++frame) {
                 t.Frames(1);
                 t.engine().activeScene().ForEachObject([&](GameObject& g) {
                     if (auto* s = g.GetComponent<game::EnemyFireGrounded>(); s && s->dead())
                         crushed = true;
                 });
             }
             ASSERT_TRUE(crushed);
         },
         0.0},
        {"the soldier far away", 0, Lesson::Soldier, [](GameplayTest& t) { EnemyAhead(t, 0, 15); },
         [](GameplayTest& t) {
             t.engine().activeScene().ForEachObject([](GameObject& g) {
                 if (g.GetComponent<game::EnemyFireGrounded>())
                     g.transform().SetPosition(glm::vec3(140, 0, 140));
             });
         },
         1.7},
        {"FIRE held", 0, Lesson::Shooter, [](GameplayTest& t) { EnemyAhead(t, 2, 20); },
         [](GameplayTest& t) { t.engine().input().SetButton("FireBullets", true); }, 0.05},
        {"a tap on MISSILE within one frame", 0, Lesson::Shooter,
         [](GameplayTest& t) { EnemyAhead(t, 2, 20); },
         [](GameplayTest& t) {
             Tap(t, "/Canvas/ControlCanvas/PlayerControls/RobotControls/Missile");
         },
         0.05},
        {"a tap on the tiger's FIRE, which holds no virtual button", 0, Lesson::Shooter,
         [](GameplayTest& t) {
             Tap(t, "/Canvas/ControlCanvas/TransformButtons/ToBeast");
             t.Advance(2.7);
             ASSERT_EQ(t.gm().activePlayer.get(), t.gm().crocPlayer.get());
             EnemyAhead(t, 2, 20);
         },
         [](GameplayTest& t) { Tap(t, "/Canvas/ControlCanvas/PlayerControls/TigerControls/Fire"); },
         0.05},
        {"the robot turned away from the tank", 0, Lesson::Shooter,
         [](GameplayTest& t) { EnemyAhead(t, 2, 20); },
         [](GameplayTest& t) {
             Robot(t).transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
         },
         2.5},
        {"backing away", 0, Lesson::LowHealth,
         [](GameplayTest& t) { t.gm().ReducePlayerHealth(70); },
         [](GameplayTest& t) { t.engine().input().SetAxis("Vertical", -1); }, 0.05},
        {"death", 0, Lesson::LowHealth, [](GameplayTest& t) { t.gm().ReducePlayerHealth(70); },
         [](GameplayTest& t) { t.gm().ReducePlayerHealth(40); }, 0.05},
        {"a tap on the power's button", 2, Lesson::Power, [](GameplayTest&) {},
         [](GameplayTest& t) { Tap(t, "/Canvas/ControlCanvas/PowerButtons/Power0"); }, 0.05},
        {"a tap on BEAST", 1, Lesson::Beast, [](GameplayTest& t) { t.Advance(10.2); },
         [](GameplayTest& t) { Tap(t, "/Canvas/ControlCanvas/TransformButtons/ToBeast"); }, 0.05},
        {"a tap on CAR", 2, Lesson::Car, [](GameplayTest& t) { t.Advance(10.2); },
         [](GameplayTest& t) { Tap(t, "/Canvas/ControlCanvas/TransformButtons/ToCar"); }, 0.05},
    };
    for (const Dismissal& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        TaughtAllBut(t, c.lesson);
        Play(t, c.level);
        c.make(t);
        t.Advance(0.5);
        ASSERT_EQ(Showing(t), kLessons[static_cast<int>(c.lesson)].name);
        c.act(t);
        t.Advance(c.after);
        EXPECT_EQ(Showing(t), "");
        EXPECT_FALSE(t.Active(kCard));
        EXPECT_EQ(t.store().GetInt(kLessons[static_cast<int>(c.lesson)].storeKey), 1);
    }
}

TEST(TeachingPrompts, APressOnAControlThatTakesNoPressesIsNotDoingIt) {
    GameplayTest t;
    TaughtAllBut(t, Lesson::Power);
    Play(t, 2);
    t.Advance(0.2);
    ASSERT_EQ(Showing(t), "Power");
    // The power's button locked again (as a power not yet granted is): a
    // finger on it does nothing, and neither is the power used.
    Button& power = *t.Object("/Canvas/ControlCanvas/PowerButtons/Power0").GetComponent<Button>();
    power.interactable = false;
    Tap(t, "/Canvas/ControlCanvas/PowerButtons/Power0");
    t.Advance(0.5);
    EXPECT_EQ(Showing(t), "Power");
    power.interactable = true;
    Tap(t, "/Canvas/ControlCanvas/PowerButtons/Power0");
    t.Frames(1);
    EXPECT_EQ(Showing(t), "");
}

TEST(TeachingPrompts, APromptShownOnceNeverShowsAgainInThatSave) {
    GameplayTest t;
    TaughtAllBut(t, Lesson::Soldier);
    t.store().SetInt("Taught.LowHealth", 0);
    Play(t, 0);
    EnemyAhead(t, 0, 15);
    t.Advance(0.5);
    ASSERT_EQ(Showing(t), "Soldier");
    // The level left with the prompt up, before it was done.
    Play(t, 0);
    EnemyAhead(t, 0, 15);
    t.Advance(2.0);
    EXPECT_EQ(Showing(t), "") << "a soldier is in reach again, but the lesson is stored";
    EXPECT_EQ(t.store().GetInt("Taught.Soldier"), 1);
    // The others are still to come.
    t.gm().ReducePlayerHealth(70);
    t.Advance(0.2);
    EXPECT_EQ(Showing(t), "LowHealth");
}

TEST(TeachingPrompts, NothingShowsOverTheStoryThePauseOrAResult) {
    GameplayTest t;
    TaughtAllBut(t, Lesson::Soldier);
    ASSERT_TRUE(t.Load(0));
    t.Frames(1);
    EnemyAhead(t, 0, 15);
    t.Advance(1.0);
    EXPECT_TRUE(t.Active("/Canvas/StoryPanel"));
    EXPECT_EQ(Showing(t), "");
    EXPECT_EQ(t.store().GetInt("Taught.Soldier"), 0) << "nothing stored under the story";
    t.ui().DisableInitialStory();
    t.Advance(0.5);
    ASSERT_EQ(Showing(t), "Soldier");
    EXPECT_TRUE(t.Active(kCard));

    // The pause holds it back; it is there again with the game.
    t.ui().Pause();
    t.Frames(2);
    EXPECT_FALSE(t.Active(kCard));
    EXPECT_EQ(Showing(t), "Soldier");
    t.ui().Resume();
    t.Frames(2);
    EXPECT_TRUE(t.Active(kCard));

    t.ui().GameOverUI(false);
    t.Frames(2);
    EXPECT_FALSE(t.Active(kCard));
}

TEST(TeachingPrompts, ContentThatCannotTeachIsRefusedAtLoad) {
    struct Case {
        const char* field;
        nlohmann::ordered_json value;
        const char* says;
    };
    const Case cases[] = {
        {"shooterText", "hold FIRE ({Fire})", "names {Fire}, which is no action"},
        {"powerTexts", nlohmann::ordered_json::array({"({Power1})", "({Power2})", "({Power3})"}),
         "powerTexts and powerControls must be as many"},
        {"viewAngle", 0, "viewAngle must be above 0"},
        {"linger", -1, "linger, gap and formAfter must be 0 seconds or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ContentCopy content;
        content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
            ComponentOf(ObjectAt(scene, kPrompt), "TeachingPrompts")[c.field] = c.value;
        });
        GameplayTest t(&content);
        log::Capture capture;
        EXPECT_FALSE(t.Load(0));
        const std::string& error = t.engine().scenes().lastError();
        EXPECT_NE(error.find(kPrompt), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    // Appended piece by piece: GCC 12 warns falsely of one long sum.
    std::string s = "(";
    s += std::to_string(int(r.x));
    s += ", ";
    s += std::to_string(int(r.y));
    s += ", ";
    s += std::to_string(int(r.width));
    s += " x ";
    s += std::to_string(int(r.height));
    s += ")";
    return s;
}

TEST(TeachingPrompts, ThePromptNeverCoversTheControlsItNamesOnAnyShapeOrControlSize) {
    GameplayTest t;
    TaughtAllBut(t, Lesson::LowHealth);
    Play(t, 0);
    t.gm().ReducePlayerHealth(70);
    t.Advance(0.2);
    ASSERT_TRUE(t.Active(kCard));
    const TeachingPrompts& prompts = Prompts(t);
    // Besides what the texts name: the bars it sits under, the countdown and
    // the minimap it sits between.
    const char* around[] = {"/Canvas/HUD/Bars", "/Canvas/HUD/GeneralUI/TimeLeft",
                            "/Canvas/HUD/GeneralUI/PauseButton", "/Canvas/HUD/MiniMapView"};
    const glm::vec2 shapes[] = {{2400, 1080}, {1024, 768}, {854, 480}, {1280, 720}};
    game::PlayerSettings& settings = game::PlayerSettings::Of(t.engine());
    for (const int size : {70, 100, 130}) {
        settings.Set(game::Setting::ControlsSize, size);
        t.Frames(1);
        for (const glm::vec2 screen : shapes) {
            SCOPED_TRACE(std::to_string(size) + " % on " + std::to_string(int(screen.x)) + " x " +
                         std::to_string(int(screen.y)));
            UiSystem::Of(t.engine()).SetScreenPixels(screen);
            const Rect card = t.Object(kCard).GetComponent<RectTransform>()->PixelRect();
            EXPECT_GE(card.x, 0.0f);
            EXPECT_LE(card.x + card.width, screen.x);
            const Rect bars =
                t.Object("/Canvas/HUD/Bars").GetComponent<RectTransform>()->PixelRect();
            EXPECT_GE(card.y, bars.y + bars.height) << "under the bars";
            for (int i = 0; i < game::kLessonCount; ++i)
                for (GameObject* control : prompts.NamedControls(static_cast<Lesson>(i))) {
                    const Rect r = control->GetComponent<RectTransform>()->PixelRect();
                    EXPECT_FALSE(Overlap(card, r))
                        << kLessons[i].name << " names " << control->Path() << " " << Describe(r)
                        << " under the card " << Describe(card);
                }
            for (const char* path : around) {
                const Rect r = t.Object(path).GetComponent<RectTransform>()->PixelRect();
                EXPECT_FALSE(Overlap(card, r))
                    << path << " " << Describe(r) << " " << Describe(card);
            }
        }
    }
    // It takes no touches: a finger on it reaches the world, not the card.
    const Rect card = t.Object(kCard).GetComponent<RectTransform>()->PixelRect();
    EXPECT_EQ(UiSystem::Of(t.engine())
                  .pointer()
                  .Raycast({card.x + card.width / 2, card.y + card.height / 2}),
              nullptr);
}

}  // namespace
}  // namespace ss::test
