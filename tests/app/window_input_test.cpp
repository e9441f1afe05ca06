// The window's input as the game receives it: keys to axes and virtual
// buttons, keys pressing the controls content binds to them, mouse and
// fingers as pointers, letting go on focus loss, and the pause from outside
// the game. Events are made by hand, so no display is needed.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/window/bound_controls.h"
#include "app/window/game_pause.h"
#include "app/window/key_map.h"
#include "app/window/window_input.h"
#include "engine/core/type_builder.h"
#include "engine/render/components/key_binding.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_manager.h"
#include "game/register_game_types.h"
#include "game/settings/last_device.h"
#include "game/settings/player_settings.h"
#include "game/ui/ui_manager.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/joystick/joystick.h"
#include "kits/register_kit_types.h"
#include "tests/app/app_test_helpers.h"
#include "tests/app/virtual_pad.h"

namespace ss::test {
namespace {

using app::WindowInput;

// Stands in for the game's own scripts: buttons call it by operation name, so a test can count how
// many clicks got through. One probe serves every button of a test, so a press that lands on the
// wrong control still shows up in the count.
class WinProbe : public Behaviour {
  public:
    // Buttons name their target operation with a string, so Hit and Pause must be registered here
    // under exactly the names used in calls_.
    static void Reflect(TypeBuilder<WinProbe>& t) {
        t.Op("Hit", &WinProbe::Hit).Op("Pause", &WinProbe::Pause);
    }
    void Hit() { ++hits; }
    void Pause() { ++pauses; }
    int hits = 0;
    int pauses = 0;
};

SDL_Event Key(Uint32 type, SDL_Keycode key, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event Pad(Uint32 type, SDL_JoystickID which, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 1280 x 720 window with one overlay canvas; controls placed by their
// rectangle in pixels (top-left origin).
class WindowInputTest : public ::testing::Test {
  protected:
    // Builds the scene without activating it, so each test can add its controls first and then
    // call Go().
    void SetUp() override {
        RegisterType<WinProbe, Behaviour>("WinProbe");
        RegisterKitTypes();
        pending_ = engine_.NewScene("Input");
        canvas_ = &pending_->CreateObject("Canvas");
        canvas_->AddComponent<RectTransform>();
        canvas_->AddComponent<Canvas>();
        probe_ = &pending_->CreateObject("Probe").AddComponent<WinProbe>();
        UiSystem::Of(engine_).SetScreenPixels({1280, 720});
    }
    // Call once, after the last control is made: the scene is moved into the engine, which leaves
    // pending_ null, so Control and ButtonAt cannot be used afterwards. input_ exists only from
    // here on, so Send must come later too.
    void Go() {
        engine_.ActivateScene(std::move(pending_));
        // Buttons resolve their calls when they wake: code binds after.
        for (auto& [button, op] : calls_) button->AddCall(Button::Event::Click, *probe_, op);
        input_ = std::make_unique<WindowInput>(engine_);
        // Window units and pixels are equal here, so mouse coordinates in the tests read directly
        // as pixels.
        input_->SetWindowSize({1280, 720}, {1280, 720});
    }
    GameObject& Control(const std::string& name, Rect r, GameObject* parent = nullptr) {
        // Without a parent the control hangs directly under the canvas. Creation order matters,
        // because later siblings are drawn on top and win a shared key.
        GameObject& g = pending_->CreateObject(name, &(parent ? *parent : *canvas_).transform());
        RectTransform& box = g.AddComponent<RectTransform>();
        // Anchors and pivot all sit at the parent's top left corner. The interface's y axis points
        // up, hence the negated r.y: a control at {1160, 600, 120, 120} gets position (1160, -600)
        // and covers y 600 to 720 counted from the top.
        box.anchorMin = box.anchorMax = box.pivot = {0, 1};
        box.anchoredPosition = {r.x, -r.y};
        box.sizeDelta = {r.width, r.height};
        g.AddComponent<Image>();
        return g;
    }
    // Only notes the wanted call in calls_; Go() attaches it once the scene is active. With no key
    // the button gets no KeyBinding and answers to pointers alone.
    Button& ButtonAt(const std::string& name, Rect r, const char* key = nullptr,
                     GameObject* parent = nullptr) {
        GameObject& g = Control(name, r, parent);
        Button& b = g.AddComponent<Button>();
        calls_.emplace_back(&b, "Hit");
        if (key) g.AddComponent<KeyBinding>().key = key;
        return b;
    }
    // Requests collect in requests_ from one call to the next, so a test that checks a second
    // request has to reset it first.
    void Send(const SDL_Event& e) { input_->Handle(e, requests_); }
    void Tap(SDL_Keycode k) {
        Send(Key(SDL_KEYDOWN, k));
        Send(Key(SDL_KEYUP, k));
    }
    glm::vec2 Axes() {
        return {engine_.input().GetAxis("Horizontal"), engine_.input().GetAxis("Vertical")};
    }

    Engine engine_;
    std::unique_ptr<Scene> pending_;
    GameObject* canvas_ = nullptr;
    WinProbe* probe_ = nullptr;
    std::unique_ptr<WindowInput> input_;
    WindowInput::Requests requests_;
    std::vector<std::pair<Button*, std::string>> calls_;
};

// Walks one sequence of presses and releases in which each step builds on the keys still held from
// the steps before, so the steps cannot be reordered or dropped singly.
TEST_F(WindowInputTest, MovementKeysDriveTheAxesInsideTheUnitCircle) {
    Go();
    struct Step {
        Uint32 type;
        SDL_Keycode key;
        glm::vec2 axes;
    };
    // W and D together give (1, 1), whose length is about 1.414; brought back to length 1, each
    // axis is about 0.707.
    const float d = std::sqrt(0.5f);
    // Left against a held D cancels to 0, and letting go of D then leaves -1. Down and S are two
    // keys for one direction: pressing both does not add up, and releasing Down changes nothing
    // while S is held.
    const Step steps[] = {
        {SDL_KEYDOWN, SDLK_w, {0, 1}},   {SDL_KEYDOWN, SDLK_d, {d, d}},
        {SDL_KEYUP, SDLK_w, {1, 0}},     {SDL_KEYDOWN, SDLK_LEFT, {0, 0}},
        {SDL_KEYUP, SDLK_d, {-1, 0}},    {SDL_KEYDOWN, SDLK_DOWN, {-d, -d}},
        {SDL_KEYDOWN, SDLK_s, {-d, -d}}, {SDL_KEYUP, SDLK_DOWN, {-d, -d}},
        {SDL_KEYUP, SDLK_s, {-1, 0}},    {SDL_KEYUP, SDLK_LEFT, {0, 0}},
    };
    for (const Step& s : steps) {
        Send(Key(s.type, s.key));
        SCOPED_TRACE(SDL_GetKeyName(s.key));
        EXPECT_NEAR(Axes().x, s.axes.x, 1e-5f);
        EXPECT_NEAR(Axes().y, s.axes.y, 1e-5f);
    }
}

TEST_F(WindowInputTest, KeysLeaveTheOnScreenJoysticksAxesAloneUntilTheyChange) {
    Go();
    // The on-screen stick steering: the keys say nothing, so nothing is written.
    engine_.input().SetAxis("Horizontal", 0.4f);
    // X moves nothing, so neither its press nor its release may write the axes; a write of the
    // keys' own 0 would wipe out the stick's 0.4.
    Send(Key(SDL_KEYDOWN, SDLK_x));
    Send(Key(SDL_KEYUP, SDLK_x));
    EXPECT_FLOAT_EQ(Axes().x, 0.4f);
    // A does change what the keys say, so now their value replaces the stick's.
    Send(Key(SDL_KEYDOWN, SDLK_a));
    EXPECT_FLOAT_EQ(Axes().x, -1.0f);
}

// Space and J both stand for FireBullets, so the button may only go up with the last of them.
TEST_F(WindowInputTest, FireKeysHoldTheVirtualButtonsWhileAnyOfThemIsDown) {
    Go();
    InputState& in = engine_.input();
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(in.GetButton("FireBullets"));
    Send(Key(SDL_KEYDOWN, SDLK_j));
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(in.GetButton("FireBullets")) << "J still holds it";
    Send(Key(SDL_KEYUP, SDLK_j));
    EXPECT_FALSE(in.GetButton("FireBullets"));
    // Key repeats are not new presses.
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_k);
    Send(repeat);
    // The press arrives twice but the release only once. If the repeat counted as a second holder,
    // one would remain after the release and FireMissile would stay down.
    repeat.key.repeat = 1;
    Send(repeat);
    Send(Key(SDL_KEYUP, SDLK_k));
    EXPECT_FALSE(in.GetButton("FireMissile"));
    // No engine frame runs in this test, so the release edge is still there to be read.
    EXPECT_TRUE(in.GetButtonUp("FireMissile"));
}

// Low and High share key 1, and High sits in a full-screen panel made after Low. Two is bound to
// another key and reports to the same probe, so pressing it by mistake would raise the hit count.
TEST_F(WindowInputTest, AKeyPressesTheTopmostLiveControlBoundToIt) {
    Button& low = ButtonAt("Low", {0, 0, 100, 100}, "1");
    GameObject& panel = Control("Panel", {0, 0, 1280, 720});
    Button& high = ButtonAt("High", {200, 0, 100, 100}, "1", &panel);
    ButtonAt("Two", {400, 0, 100, 100}, "2");
    Go();
    Send(Key(SDL_KEYDOWN, SDLK_1));
    EXPECT_TRUE(high.pressed()) << "drawn last, so on top";
    EXPECT_FALSE(low.pressed());
    EXPECT_EQ(probe_->hits, 0) << "a click comes with the release";
    Send(Key(SDL_KEYUP, SDLK_1));
    EXPECT_FALSE(high.pressed());
    EXPECT_EQ(probe_->hits, 1);

    // With the panel hidden, the key reaches the control below.
    panel.SetActive(false);
    // High is still active itself, but its parent is not, which is enough to take it out of the
    // search. Low gets the press and the count goes from 1 to 2.
    Tap(SDLK_1);
    EXPECT_EQ(probe_->hits, 2);
    // A control that is not interactable takes the press but does nothing.
    low.interactable = false;
    Tap(SDLK_1);
    EXPECT_EQ(probe_->hits, 2);
    // Unbound keys press nothing.
    Tap(SDLK_3);
    EXPECT_EQ(probe_->hits, 2);
}

// Space is both this control's key and a fire key. Hiding the control must cancel its click, yet
// the release must still let go of FireBullets, or the game would go on firing.
TEST_F(WindowInputTest, AControlHiddenWhileItsKeyIsHeldGetsNoClick) {
    Button& b = ButtonAt("Fire", {0, 0, 100, 100}, "Space");
    Go();
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(b.pressed());
    b.gameObject().SetActive(false);
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(probe_->hits, 0);
    EXPECT_FALSE(engine_.input().GetButton("FireBullets"));
}

TEST_F(WindowInputTest, EscapePressesThePauseButtonWhenContentBindsIt) {
    Button& pause = ButtonAt("PauseButton", {1180, 0, 100, 60}, "Escape");
    // ButtonAt has already noted a Hit for this button. It is dropped so that Go() attaches Pause
    // alone.
    calls_.clear();
    calls_.emplace_back(&pause, "Pause");
    Go();
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(probe_->pauses, 1);
}

TEST_F(WindowInputTest, EscapeTheControllersBAndATapCloseAFullScreenAdBeforeAnythingElse) {
    Button& pause = ButtonAt("PauseButton", {1180, 0, 100, 60}, "Escape");
    calls_.clear();
    calls_.emplace_back(&pause, "Pause");
    // A result panel's button: its key waits under the ad.
    ButtonAt("Next", {540, 600, 200, 60}, "Return");
    Go();
    ads::HouseAdDesk& desk = ads::AdNetworks::Of(engine_).desk();
    desk.SetOnScreen(true);
    const ads::HouseAd ad{"tip", "Tip", "text", "", glm::vec4(1), true, true, false};
    int closed = 0;
    auto show = [&] {
        ASSERT_TRUE(desk.ShowFullScreen(ads::Network::AdMob, ads::Format::Interstitial, ad,
                                        [&](bool) { ++closed; }));
    };
    show();
    Tap(SDLK_RETURN);
    EXPECT_EQ(probe_->hits, 0) << "Return reaches nothing under the ad";
    // Nor do the game's own keys: no fire, no movement.
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Send(Key(SDL_KEYDOWN, SDLK_w));
    EXPECT_FALSE(engine_.input().GetButton("FireBullets"));
    EXPECT_FLOAT_EQ(Axes().y, 0.0f);
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    Send(Key(SDL_KEYUP, SDLK_w));
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(probe_->pauses, 0) << "the ad took the key";
    engine_.Frame(1.0 / 60.0);
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(probe_->pauses, 1) << "with the ad gone, Escape pauses again";
    // The controller's B, from a pad the window opened (a virtual one),
    // and K that it stands for.
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = pad.deviceIndex;
    Send(added);
    show();
    Send(Pad(SDL_CONTROLLERBUTTONDOWN, pad.instance(), SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(closed, 1) << "a click comes with the release";
    Send(Pad(SDL_CONTROLLERBUTTONUP, pad.instance(), SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(closed, 2);
    engine_.Frame(1.0 / 60.0);
    show();
    Tap(SDLK_k);
    EXPECT_EQ(closed, 3);
    engine_.Frame(1.0 / 60.0);
    // A click on the close button, top right of the ad's card; a click on
    // the shade around the card reaches nothing of the game.
    show();
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 1210, 30));
    Send(Mouse(SDL_MOUSEBUTTONUP, 1210, 30));
    EXPECT_EQ(probe_->pauses, 1) << "the pause button under the shade";
    EXPECT_EQ(closed, 3);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 1024, 156));
    Send(Mouse(SDL_MOUSEBUTTONUP, 1024, 156));
    EXPECT_EQ(closed, 4);
    engine_.Frame(1.0 / 60.0);
    // A finger on the close button, as on a phone.
    show();
    Send(Finger(SDL_FINGERDOWN, 5, 1024.0f / 1280, 156.0f / 720));
    Send(Finger(SDL_FINGERUP, 5, 1024.0f / 1280, 156.0f / 720));
    EXPECT_EQ(closed, 5);
    EXPECT_EQ(desk.fullScreenAd(), nullptr);
    engine_.Frame(1.0 / 60.0);
    Tap(SDLK_RETURN);
    EXPECT_EQ(probe_->hits, 1) << "with the ad gone, Return presses the button";
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad.instance();
    Send(removed);
}

// Each pointer keeps its own pressed control, so the mouse's click on Right must not release or
// click Left, which the finger holds. The hit count rises to 1 with the mouse and to 2 only when
// the finger lifts.
TEST_F(WindowInputTest, MouseAndFingersAreSeparatePointers) {
    Button& left = ButtonAt("Left", {0, 600, 120, 120});
    Button& right = ButtonAt("Right", {1160, 600, 120, 120});
    Go();
    // A finger holds the left control while the mouse clicks the right one.
    Send(Finger(SDL_FINGERDOWN, 77, 60.0f / 1280, 660.0f / 720));
    EXPECT_TRUE(left.pressed());
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 1200, 650));
    EXPECT_TRUE(right.pressed());
    Send(Mouse(SDL_MOUSEBUTTONUP, 1200, 650));
    EXPECT_EQ(probe_->hits, 1);
    EXPECT_TRUE(left.pressed());
    Send(Finger(SDL_FINGERUP, 77, 60.0f / 1280, 660.0f / 720));
    EXPECT_EQ(probe_->hits, 2);
    // Mouse events SDL makes from touches are not a second pointer.
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 60, 660);
    // SDL marks the mouse events it makes from touches with this id. Position (60, 660) lies
    // inside Left, so only the id can keep the button from being pressed.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    EXPECT_FALSE(left.pressed());
}

TEST_F(WindowInputTest, ItNotesWhichHandsPlayedLastForWhatTheGameNames) {
    Go();
    using game::Device;
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 60, 660);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    auto stick = [](float share) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = static_cast<Sint16>(share * 32767);
        return e;
    };
    struct Step {
        const char* what;
        SDL_Event event;
        Device after;
    };
    const Step steps[] = {
        {"a pad's button", Pad(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_A),
         Device::Controller},
        {"a key", Key(SDL_KEYDOWN, SDLK_SPACE), Device::Keyboard},
        {"a stick pushed all the way", stick(0.9f), Device::Controller},
        {"a finger", Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), Device::Touch},
        {"the mouse SDL makes of that finger", fromTouch, Device::Touch},
        {"a stick at rest, drifting", stick(0.1f), Device::Touch},
        {"a letting go of the pad's button",
         Pad(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_A), Device::Touch},
        {"the mouse", Mouse(SDL_MOUSEBUTTONDOWN, 600, 300), Device::Keyboard},
    };
    const game::LastDevice& last = game::LastDevice::Of(engine_);
    EXPECT_EQ(last.device(), Device::Keyboard) << "before anything";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint32_t version = last.version();
        const Device before = last.device();
        Send(s.event);
        EXPECT_EQ(last.device(), s.after);
        EXPECT_EQ(last.version() != version, before != s.after) << "the count moves with a change";
    }
    Send(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    Send(Key(SDL_KEYUP, SDLK_SPACE));
}

TEST_F(WindowInputTest, MousePositionsFollowAHighDensityWindow) {
    Button& corner = ButtonAt("Corner", {1160, 600, 120, 120});
    Go();
    // 640 x 360 window units over 1280 x 720 pixels.
    input_->SetWindowSize({640, 360}, {1280, 720});
    // Mouse events come in window units and are scaled by 1280/640 = 2, so (600, 330) becomes
    // pixel (1200, 660), inside Corner. Unscaled it would miss the button.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 600, 330));
    EXPECT_TRUE(corner.pressed());
    Send(Mouse(SDL_MOUSEBUTTONUP, 600, 330));
    EXPECT_EQ(probe_->hits, 1);
}

TEST_F(WindowInputTest, TheJoystickFollowsAFingerWhileAnotherFires) {
    GameObject& stick = Control("Joystick", {0, 400, 320, 320});
    stick.AddComponent<Joystick>();
    ButtonAt("Fire", {1100, 540, 180, 180});
    Go();
    // The stick covers x 0 to 320 and y 400 to 720, so this touch lands on its centre, (160, 560).
    // The move to x = 320 is 160 pixels, half its width, and gives full deflection.
    Send(Finger(SDL_FINGERDOWN, 1, 160.0f / 1280, 560.0f / 720));
    Send(Finger(SDL_FINGERMOTION, 1, 320.0f / 1280, 560.0f / 720));
    EXPECT_NEAR(Axes().x, 1.0f, 1e-4f);
    // A second finger id on the centre of Fire, (1190, 630). Its press and release must click Fire
    // without moving or ending the first finger's drag.
    Send(Finger(SDL_FINGERDOWN, 2, 1190.0f / 1280, 630.0f / 720));
    Send(Finger(SDL_FINGERUP, 2, 1190.0f / 1280, 630.0f / 720));
    EXPECT_EQ(probe_->hits, 1);
    EXPECT_NEAR(Axes().x, 1.0f, 1e-4f) << "firing does not let go of the stick";
    Send(Finger(SDL_FINGERUP, 1, 320.0f / 1280, 560.0f / 720));
    EXPECT_NEAR(Axes().x, 0.0f, 1e-4f);
}

// Holds one thing of each kind before the loss: a bound control, a movement axis, a virtual button
// and a mouse press. Each is then checked on its own.
TEST_F(WindowInputTest, FocusLossLetsGoOfEverythingWithoutClicks) {
    Button& b = ButtonAt("Held", {0, 0, 100, 100}, "1");
    ButtonAt("Mouse", {200, 0, 100, 100});
    Go();
    Send(Key(SDL_KEYDOWN, SDLK_1));
    Send(Key(SDL_KEYDOWN, SDLK_d));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 50));
    input_->ReleaseAll();
    EXPECT_FALSE(b.pressed());
    // Two buttons were down, and a normal release would have clicked both, so letting go here has
    // to cancel the presses.
    EXPECT_EQ(probe_->hits, 0);
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
    EXPECT_FALSE(engine_.input().GetButton("FireBullets"));
    EXPECT_EQ(UiSystem::Of(engine_).pointer().downCount(), 0);
    // The keys' later releases (the window had lost them) change nothing.
    Send(Key(SDL_KEYUP, SDLK_1));
    Send(Mouse(SDL_MOUSEBUTTONUP, 250, 50));
    EXPECT_EQ(probe_->hits, 0);
}

TEST_F(WindowInputTest, FullScreenKeysAreRequestsForTheWindow) {
    Go();
    Send(Key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(requests_.toggleFullscreen);
    // The flag stays set until someone clears it; without this reset the check for Enter alone
    // would see F11's request.
    requests_ = {};
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(requests_.toggleFullscreen) << "Enter alone";
    Send(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(requests_.toggleFullscreen);
}

TEST(WindowKeys, ControllerButtonsStandForTheSameKeys) {
    using app::KeyAction;
    EXPECT_EQ(app::ActionForKey(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_A), 0),
              KeyAction::FireBullets);
    EXPECT_EQ(app::ActionForKey(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_B), 0),
              KeyAction::FireMissile);
    EXPECT_EQ(app::ActionForKey(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_START), 0),
              KeyAction::Pause);
    EXPECT_EQ(app::ActionForKey(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP), 0),
              KeyAction::MoveForward);
    const SDL_GameControllerButton abilities[] = {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                                  SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                  SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(SDL_GetKeyName(app::KeyForControllerButton(abilities[i]))),
                  std::to_string(i + 1));
    // The form switch buttons' keys (BEAST Q, CAR and ROBOT E).
    EXPECT_EQ(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_BACK), SDLK_q);
    EXPECT_EQ(app::KeyForControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK), SDLK_e);
}

// The expected 0.5 fits a dead zone of 0.2 with the rest stretched linearly: (0.6 - 0.2) / (1 -
// 0.2) = 0.5. A different kStickDeadZone needs a new expected value here.
TEST(WindowKeys, SticksLoseTheirDeadZoneAndStayInTheCircle) {
    const float dz = WindowInput::kStickDeadZone;
    // The dead zone applies to the stick's distance from the centre, about 0.14 here, and both
    // axes come out exactly zero.
    EXPECT_EQ(app::ShapeStick({0.1f, 0.1f}, dz), glm::vec2(0.0f));
    EXPECT_NEAR(app::ShapeStick({1.0f, 0.0f}, dz).x, 1.0f, 1e-5f);
    EXPECT_NEAR(app::ShapeStick({0.6f, 0.0f}, dz).x, 0.5f, 1e-5f);
    // A corner position has length 1.414 and must be cut to 1, so a diagonal is no faster than a
    // straight push.
    EXPECT_NEAR(glm::length(app::ShapeStick({1.0f, 1.0f}, dz)), 1.0f, 1e-5f);
}

// The real gameplay scene: the window pauses it through its own pause panel.
TEST(WindowPause, FocusLossAndEscapePauseTheGameplayScene) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    engine.SetStore(&store);
    ASSERT_TRUE(engine.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("GamePlay")) << engine.scenes().lastError();
    WindowInput input(engine);
    WindowInput::Requests requests;
    // The opening story holds the world (time scale 0) until it is read:
    // Return shows it all, a second Return closes it.
    for (int i = 0; i < 2; ++i) {
        engine.Frame(1.0 / 60.0);
        input.Handle(Key(SDL_KEYDOWN, SDLK_RETURN), requests);
        input.Handle(Key(SDL_KEYUP, SDLK_RETURN), requests);
    }
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    ASSERT_FALSE(engine.activeScene().Find("/Canvas/StoryPanel")->activeSelf());
    GameObject* panel = engine.activeScene().Find("/Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf());

    ASSERT_TRUE(app::PauseGame(engine));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    // Losing the focus again while paused changes nothing.
    EXPECT_FALSE(app::PauseGame(engine));
    EXPECT_TRUE(panel->activeSelf());

    // Resumed, then Escape: with no control bound to it, the same pause.
    engine.activeScene().Find("/UIManager")->GetComponent<game::UIManager>()->Resume();
    ASSERT_FALSE(panel->activeSelf());
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), requests);
    input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE), requests);
    EXPECT_TRUE(panel->activeSelf());
}

// A result panel covers the pause button: Escape (the pad's Start) leaves the
// level's end on screen instead of opening the pause panel under it, while
// in play the same key reaches the button and pauses.
TEST(WindowPause, EscapeOnAResultPanelOpensNoPausePanel) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "win panel" : "lose panel");
        SettingsStore store{std::filesystem::path()};
        Engine engine;
        engine.SetStore(&store);
        ASSERT_TRUE(
            engine.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"));
        ASSERT_TRUE(engine.scenes().LoadSceneNow("GamePlay")) << engine.scenes().lastError();
        auto* ui = engine.activeScene().Find("/UIManager")->GetComponent<game::UIManager>();
        ui->DisableInitialStory();
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
        GameObject* pause = engine.activeScene().Find("/Canvas/PausePanel");
        GameObject* result =
            engine.activeScene().Find(won ? "/Canvas/WinPanel" : "/Canvas/LosePanel");
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(result, nullptr);
        WindowInput input(engine);
        WindowInput::Requests requests;
        auto escape = [&] {
            input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), requests);
            input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE), requests);
            engine.Frame(1.0 / 60.0);
        };
        ASSERT_NE(app::BoundControls(engine).Find("Escape"), nullptr)
            << "the pause button takes Escape";
        escape();
        ASSERT_TRUE(pause->activeSelf()) << "in play, Escape pauses";
        escape();
        ASSERT_FALSE(pause->activeSelf()) << "and resumes";

        ui->GameOverUI(won);
        ASSERT_TRUE(result->activeSelf());
        escape();
        EXPECT_FALSE(pause->activeSelf());
        EXPECT_TRUE(result->activeSelf());
        EXPECT_EQ(engine.time().timeScale, 0.0f);
    }
}

// The opening story on the keyboard: W, Q, E, Space held, K do nothing to
// the robot under it; Space shows the whole story, Space again closes it
// without firing; the keys then play.
TEST(StoryKeys, SpaceCompletesThenClosesTheStoryAndNeverFiresWhileItDoesSo) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    SettingsStore store{std::filesystem::path()};
    store.SetInt("CurrentLevel", 2);
    store.SetInt("RobPower2", 1);
    store.SetInt("RobPower3", 1);
    Engine engine;
    engine.SetStore(&store);
    ASSERT_TRUE(engine.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("GamePlay")) << engine.scenes().lastError();
    WindowInput input(engine);
    WindowInput::Requests requests;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    };
    auto tap = [&](SDL_Keycode k) {
        input.Handle(Key(SDL_KEYDOWN, k), requests);
        frames(2);
        input.Handle(Key(SDL_KEYUP, k), requests);
        frames(2);
    };
    auto bullets = [&] {
        int n = 0;
        engine.activeScene().ForEachObject(
            [&](GameObject& g) { n += g.activeInHierarchy() && g.name() == "PlayerBullet"; });
        return n;
    };
    Scene& scene = engine.activeScene();
    auto* ui = scene.Find("/UIManager")->GetComponent<game::UIManager>();
    auto* gm = scene.Find("/GameManager")->GetComponent<game::GameManager>();
    frames(3);
    Transform& robot = gm->robotPlayer->transform();
    const glm::vec3 at = robot.position();

    input.Handle(Key(SDL_KEYDOWN, SDLK_w), requests);
    for (SDL_Keycode k : {SDLK_q, SDLK_e, SDLK_k, SDLK_1}) tap(k);
    frames(60);
    EXPECT_LT(glm::distance(robot.position(), at), 0.01f) << "W held under the story";
    EXPECT_EQ(gm->activePlayer.get(), gm->robotPlayer.get()) << "Q and E change no form";
    EXPECT_FALSE(gm->isTransforming);
    input.Handle(Key(SDL_KEYUP, SDLK_w), requests);
    EXPECT_EQ(bullets(), 0);

    tap(SDLK_SPACE);
    EXPECT_TRUE(ui->storyOpen()) << "the first Space shows it all";
    EXPECT_TRUE(scene.Find("/Canvas/StoryPanel/OkButton")->activeSelf());
    tap(SDLK_SPACE);
    EXPECT_FALSE(ui->storyOpen()) << "the second closes it";
    frames(30);
    EXPECT_EQ(bullets(), 0) << "the Space that closed the story fired nothing";
    EXPECT_FALSE(engine.input().GetButton("FireBullets"));

    input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), requests);
    frames(10);
    EXPECT_GT(bullets(), 0) << "Space fires once the level runs";
    input.Handle(Key(SDL_KEYUP, SDLK_SPACE), requests);
}

// With no in-level interface in the scene, PauseGame must report false and leave time running, so
// a menu is not frozen by a lost focus.
TEST(WindowPause, ScenesWithoutTheInLevelInterfaceAreLeftAlone) {
    game::RegisterGameTypes();
    Engine engine;
    engine.activeScene().CreateObject("Menu").AddComponent<WinProbe>();
    EXPECT_FALSE(app::PauseGame(engine));
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

// A key rebound on the settings screen: the next key pressed becomes FIRE
// for the virtual button and for the on-screen control bound to the game's
// own "Space"; Space itself then does nothing. The choice is in the settings
// file, so a new launch with the same file fires with the same key.
TEST_F(WindowInputTest, AReboundKeyFiresAndSurvivesARestart) {
    TempDir dir;
    const std::filesystem::path file = dir.Path("settings.txt");
    auto store = std::make_unique<SettingsStore>(file);
    engine_.SetStore(store.get());
    Button& fire = ButtonAt("Fire", {1100, 550, 140, 140}, "Space");
    Go();
    InputState& in = engine_.input();
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    const int fireAction = *game::PlayerSettings::ActionNamed("FireBullets");

    settings.Listen(fireAction, false);
    Send(Key(SDL_KEYDOWN, SDLK_f));
    EXPECT_FALSE(settings.listening());
    EXPECT_FALSE(in.GetButton("FireBullets")) << "the key that binds does not also fire";
    Send(Key(SDL_KEYUP, SDLK_f));
    EXPECT_EQ(settings.Key(fireAction), SDLK_f);

    Send(Key(SDL_KEYDOWN, SDLK_f));
    EXPECT_TRUE(in.GetButton("FireBullets"));
    EXPECT_TRUE(fire.pressed()) << "the control bound to Space";
    Send(Key(SDL_KEYUP, SDLK_f));
    EXPECT_FALSE(in.GetButton("FireBullets"));
    EXPECT_EQ(probe_->hits, 1);
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_FALSE(in.GetButton("FireBullets")) << "Space was given away";
    EXPECT_FALSE(fire.pressed());
    Send(Key(SDL_KEYUP, SDLK_SPACE));

    // Escape cancels a request and binds nothing.
    settings.Listen(fireAction, false);
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(settings.listening());
    EXPECT_EQ(settings.Key(fireAction), SDLK_f);

    // The next launch: a new store on the same file, a new engine.
    input_.reset();
    store.reset();
    SettingsStore reopened(file);
    Engine next;
    next.SetStore(&reopened);
    WindowInput input(next);
    WindowInput::Requests requests;
    input.Handle(Key(SDL_KEYDOWN, SDLK_f), requests);
    EXPECT_TRUE(next.input().GetButton("FireBullets"));
    input.Handle(Key(SDL_KEYUP, SDLK_f), requests);
    input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), requests);
    EXPECT_FALSE(next.input().GetButton("FireBullets"));
    engine_.SetStore(nullptr);
}

}  // namespace
}  // namespace ss::test
