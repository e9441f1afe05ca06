// A game controller playing the shipped level through the window's input, as
// a plugged-in pad does: SDL's virtual joystick is attached, its stick and
// buttons are set, and SDL's own device, axis and button events are pumped
// into the window's input before every frame. The buttons are read from the
// player's bindings, so a rebound pad plays the same. No display is needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/window/window_input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/missile_mover.h"
#include "game/register_game_types.h"
#include "game/settings/player_settings.h"
#include "kits/register_kit_types.h"
#include "tests/app/virtual_pad.h"

namespace ss::test {
namespace {

constexpr const char* kRobotControls = "/Canvas/ControlCanvas/PlayerControls/RobotControls/";

class ControllerTest : public ::testing::Test {
  protected:
    // `unlocked`: the whack and crouch moves a player has from level 7 on.
    void Load(int level, bool unlocked = false) {
        RegisterKitTypes();
        game::RegisterGameTypes();
        engine_.SetStore(&store_);
        store_.SetInt("CurrentLevel", level);
        if (unlocked) {
            store_.SetInt("UnlockAnim0", 1);
            store_.SetInt("UnlockAnim1", 1);
        }
        ASSERT_TRUE(
            engine_.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"));
        ASSERT_TRUE(engine_.scenes().LoadSceneNow("GamePlay")) << engine_.scenes().lastError();
        input_ = std::make_unique<app::WindowInput>(engine_);
        pad_ = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad_->ok()) << SDL_GetError();
        Run(0.1);
        ASSERT_EQ(input_->controllerCount(), 1) << "the window opened the pad it was told of";
    }
    void TearDown() override {
        input_.reset();
        pad_.reset();
        engine_.SetStore(nullptr);
    }

    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_->Handle(e, requests_);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) {
            Pump();
            engine_.Frame(1.0 / 60.0);
        }
    }
    // The player's controller button for an action, as the settings screen
    // shows and rebinds it.
    SDL_GameControllerButton ButtonFor(const char* action) {
        const std::optional<int> a = game::PlayerSettings::ActionNamed(action);
        EXPECT_TRUE(a) << action;
        const int button = a ? game::PlayerSettings::Of(engine_).Button(*a) : -1;
        EXPECT_GE(button, 0) << action << " has no controller button";
        return static_cast<SDL_GameControllerButton>(button);
    }
    void Hold(const char* action, bool down) {
        ASSERT_TRUE(pad_->SetButton(ButtonFor(action), down)) << SDL_GetError();
    }
    // Pressed and let go a frame later, as a thumb does.
    void Tap(const char* action) {
        Hold(action, true);
        Run(1.0 / 60.0);
        Hold(action, false);
        Run(1.0 / 60.0);
    }
    // The opening story as a pad's player closes it: FIRE shows it all, a
    // second FIRE closes it (a pad has no Return; FIRE stands in).
    void CloseStory() {
        Tap("FireBullets");
        Tap("FireBullets");
        ASSERT_FALSE(Active("/Canvas/StoryPanel"));
        ASSERT_EQ(Count("Bullet"), 0) << "the presses that close the story fire nothing";
    }
    void Stick(float x, float y) {
        // SDL's stick reads negative when pushed up.
        ASSERT_TRUE(pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, Sint16(x * 32767)));
        ASSERT_TRUE(pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Sint16(-y * 32767)));
    }

    GameObject* Object(const std::string& path) {
        GameObject* g = engine_.activeScene().Find(path);
        if (!g) ADD_FAILURE() << "no " << path;
        return g;
    }
    bool Active(const std::string& path) {
        GameObject* g = engine_.activeScene().Find(path);
        return g && g->activeInHierarchy();
    }
    int Count(const char* tag) {
        int n = 0;
        engine_.ForEachLoadedObject(
            [&](GameObject& g) { n += g.activeInHierarchy() && g.CompareTag(tag); });
        return n;
    }
    int Missiles() {
        int n = 0;
        engine_.ForEachLoadedObject([&](GameObject& g) {
            n += g.activeInHierarchy() && g.GetComponent<game::MissileMover>() != nullptr;
        });
        return n;
    }
    // A move's button is locked red while its own move plays.
    bool MovePlaying(const std::string& button) {
        const GameObject* g = Object(kRobotControls + button);
        const Image* image = g ? g->GetComponent<Image>() : nullptr;
        return image && image->color == glm::vec4(1, 0, 0, 1);
    }

    SettingsStore store_{std::filesystem::path()};
    Engine engine_;
    std::unique_ptr<app::WindowInput> input_;
    std::unique_ptr<VirtualPad> pad_;
    app::WindowInput::Requests requests_;
};

TEST_F(ControllerTest, TheStickWalksAndTurnsTheRobotAndTheButtonsFireAndPlayItsMoves) {
    Load(1, true);
    CloseStory();
    GameObject* robotObject = Object("/Players/Robot");
    ASSERT_NE(robotObject, nullptr);
    Transform& robot = robotObject->transform();
    const glm::vec3 start = robot.position();
    const glm::vec3 facing = robot.forward();
    Stick(0.0f, 1.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(input_->axes().y, 1.0f);
    const glm::vec3 walked = robot.position() - start;
    EXPECT_GT(glm::dot(walked, facing), 2.0f) << "a second's walk forward";
    Stick(1.0f, 0.0f);
    Run(0.5);
    const glm::vec3 turned = robot.forward();
    EXPECT_LT(glm::dot(turned, facing), 0.9f) << "half a second's turn";
    EXPECT_GT(glm::cross(facing, turned).y, 0.0f) << "to the right, clockwise seen from above";
    Stick(0.0f, 0.0f);
    Run(0.1);
    EXPECT_EQ(input_->axes(), glm::vec2(0.0f));
    const glm::vec3 stopped = robot.position();
    Run(0.5);
    EXPECT_LT(glm::length(robot.position() - stopped), 0.3f) << "the stick let go stops it";

    // FIRE, held: twin volleys while it is down, none after.
    ASSERT_EQ(Count("Bullet"), 0);
    Hold("FireBullets", true);
    Run(0.5);
    EXPECT_TRUE(engine_.input().GetButton("FireBullets"));
    EXPECT_GE(Count("Bullet"), 4);
    Hold("FireBullets", false);
    Run(2.5);
    EXPECT_FALSE(engine_.input().GetButton("FireBullets"));
    EXPECT_EQ(Count("Bullet"), 0) << "spent, and no new ones";

    // MISSILE: the pair.
    Tap("FireMissile");
    EXPECT_EQ(Missiles(), 2);

    // The four moves, each after the lock the one before puts on the rest.
    const struct {
        const char* action;
        const char* button;
    } moves[] = {{"Move1", "Stomp"}, {"Move2", "Kick"}, {"Move3", "Whack"}, {"Move4", "Crouching"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.action);
        Tap(m.action);
        EXPECT_TRUE(MovePlaying(m.button));
        for (const auto& other : moves) {
            if (other.button == m.button) continue;
            EXPECT_FALSE(MovePlaying(other.button)) << other.button;
        }
        Run(4.0);
    }
}

TEST_F(ControllerTest, TheFormButtonsTurnTheRobotIntoTheBeastAndTheCarAndBack) {
    Load(4);  // a garden district: the tiger is the beast
    // The opening story out of the way first: while it is up, FIRE confirms it.
    Run(10.0);
    Tap("FireBullets");
    ASSERT_FALSE(Active("/Canvas/StoryPanel"));
    Tap("ToBeast");
    EXPECT_FALSE(Active("/Players/Robot"));
    Run(2.6);
    EXPECT_TRUE(Active("/Players/TigerSlot/Rhino"));
    EXPECT_TRUE(Active("/Canvas/ControlCanvas/PlayerControls/TigerControls"));
    Tap("ToBeast");
    Run(2.6);
    EXPECT_TRUE(Active("/Players/Robot"));

    Run(1.0);
    Tap("ToCar");
    Run(3.2);
    ASSERT_TRUE(Active("/Players/PlayerCar"));
    EXPECT_TRUE(Active("/DriveCanvas"));
    // In the car FIRE is the drive panel's, and the same button is ROBOT.
    const int before = Count("Bullet");
    Tap("FireBullets");
    EXPECT_GT(Count("Bullet"), before);
    Tap("ToCar");
    EXPECT_FALSE(Active("/Players/PlayerCar"));
    Run(2.6);
    EXPECT_TRUE(Active("/Players/Robot"));
}

// A pad has no Return: FIRE presses what a card or result panel binds to
// it, here the opening story's LET'S GO, and fires once the card is gone.
TEST_F(ControllerTest, FireConfirmsTheCardInFrontOfThePlayerThenFiresAgain) {
    Load(1);
    const std::string ok = "/Canvas/StoryPanel/OkButton";
    Run(10.0);
    ASSERT_TRUE(Active(ok)) << "the story's confirm button shows";
    Tap("FireBullets");
    EXPECT_FALSE(Active("/Canvas/StoryPanel"));
    EXPECT_EQ(Count("Bullet"), 0) << "the press that confirms does not also fire";
    Tap("FireBullets");
    EXPECT_GT(Count("Bullet"), 0);
}

// Start pauses and, in the pause panel, resumes; a pad that drops out
// mid-level (pulled out, flat) leaves the game paused for its player, with
// nothing it held still held.
TEST_F(ControllerTest, StartPausesAndResumesAndAPadThatDropsOutPausesTheGame) {
    Load(1);
    CloseStory();
    Run(1.0);
    const std::string panel = "/Canvas/PausePanel";
    ASSERT_FALSE(Active(panel));
    ASSERT_TRUE(pad_->SetButton(SDL_CONTROLLER_BUTTON_START, true));
    Run(1.0 / 60.0);
    ASSERT_TRUE(pad_->SetButton(SDL_CONTROLLER_BUTTON_START, false));
    Run(1.0 / 60.0);
    EXPECT_TRUE(Active(panel));
    EXPECT_EQ(engine_.time().timeScale, 0.0f);
    ASSERT_TRUE(pad_->SetButton(SDL_CONTROLLER_BUTTON_START, true));
    Run(1.0 / 60.0);
    ASSERT_TRUE(pad_->SetButton(SDL_CONTROLLER_BUTTON_START, false));
    Run(1.0 / 60.0);
    EXPECT_FALSE(Active(panel));
    EXPECT_EQ(engine_.time().timeScale, 1.0f);

    // Walking and firing when the pad goes.
    Stick(0.0f, 1.0f);
    Hold("FireBullets", true);
    Run(0.2);
    ASSERT_TRUE(engine_.input().GetButton("FireBullets"));
    pad_->Detach();
    Run(1.0 / 60.0);
    EXPECT_EQ(input_->controllerCount(), 0);
    EXPECT_TRUE(Active(panel));
    EXPECT_EQ(engine_.time().timeScale, 0.0f);
    EXPECT_FALSE(engine_.input().GetButton("FireBullets"));
    EXPECT_EQ(input_->axes(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace ss::test
