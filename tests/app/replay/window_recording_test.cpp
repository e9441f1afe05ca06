// A person's play in the window, written down and replayed headless: keys,
// the mouse, a finger and a controller reach the window as SDL's own events
// (pushed into its queue from a timer, a virtual pad for the controller),
// and the headless replay of the recording ends in the same world. Needs a
// display: run under xvfb-run -a (skipped where no window opens).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/app/app_test_helpers.h"
#include "tests/app/virtual_pad.h"

namespace ss::test {
namespace {

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Hands {
    VirtualPad* pad = nullptr;
    std::atomic<int> step{0};  // the timer's thread counts, the test reads
};

// A player's hands, a few times a second of real time: which frame each
// touch lands before is the machine's business; the recording says.
Uint32 Play(Uint32 interval, void* data) {
    auto& hands = *static_cast<Hands*>(data);
    // The pad is moved once the game has opened it: a value set before that
    // is where the stick already stood, and makes no event.
    if (hands.step == 3 && hands.pad && hands.pad->ok() &&
        !SDL_GameControllerFromInstanceID(hands.pad->instance()))
        return interval;
    switch (hands.step++) {
        case 0:
            Push(Key(SDL_KEYDOWN, SDLK_w));
            Push(Key(SDL_KEYDOWN, SDLK_SPACE));
            break;
        case 1:
            Push(Key(SDL_KEYUP, SDLK_SPACE));
            Push(Mouse(SDL_MOUSEBUTTONDOWN, 600, 400));
            Push(Mouse(SDL_MOUSEMOTION, 640, 420));
            Push(Mouse(SDL_MOUSEBUTTONUP, 640, 420));
            break;
        case 2:
            Push(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
            Push(Finger(SDL_FINGERMOTION, 0.55f, 0.5f));
            Push(Finger(SDL_FINGERUP, 0.55f, 0.5f));
            Push(Key(SDL_KEYUP, SDLK_w));
            break;
        default:
            // Held to the end: a value set and taken back between two of the
            // game's event pumps would never reach it.
            if (hands.pad && hands.pad->ok()) {
                hands.pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
                hands.pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
            }
            return 0;
    }
    return interval;
}

TEST(WindowRecording, APlayersWindowRunReplaysHeadlessToTheSameWorld) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) GTEST_SKIP() << SDL_GetError();
    TempDir dir;
    const std::string record = dir.Path("window.txt");
    // Tests share one display, so another test's window may take the focus,
    // and SDL keeps a pad's events from an unfocused window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    VirtualPad pad;
    Hands hands;
    hands.pad = &pad;
    // A sound device whose thread plays on the real clock (SDL's dummy
    // output): sounds must still end with the frames.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SDL_TimerID timer = SDL_AddTimer(250, Play, &hands);
    // 3 s of play: the window's steps follow the real clock, so every touch
    // above comes before its end.
    const RunResult played =
        RunInProcess({"--frames", "180", "--store", dir.Path("s.txt"), "--record", record});
    SDL_RemoveTimer(timer);
    unsetenv("SDL_AUDIODRIVER");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string text = Slurp(record);
    if (text.find("\nrun window\n") == std::string::npos)
        GTEST_SKIP() << "no window could be opened: " << played.err;
    ASSERT_GE(hands.step, 4) << "the run ended before the hands were done";
    // Full-screen ads wait for their close button in the window, and the
    // replay knows it.
    EXPECT_NE(text.find("\nads default stay-up\n"), std::string::npos);
    for (const char* line :
         {"\nkey down 119 0 0\n", "\nkey up 32 0 0\n", "\nmouse down 1 600 400\n",
          "\nmouse move 640 420 1\n", "\nfinger down 1 3 0.5 0.5\n", "\nscreen 1280 720 1280 720\n",
          "\nlet-go\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    if (pad.ok()) {
        EXPECT_NE(text.find("\npad added " + std::to_string(pad.instance()) + "\n"),
                  std::string::npos);
        EXPECT_NE(text.find("\npad axis " + std::to_string(pad.instance()) + " 0 30000\n"),
                  std::string::npos)
            << text.substr(text.find("\npad "), 300);
    }
    const size_t end = text.rfind("\nend 180 ");
    ASSERT_NE(end, std::string::npos) << text.substr(text.size() - 200);
    const std::string hash = text.substr(end + 9, 16);

    const RunResult replayed = RunBinary({"--replay", record});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("checkpoint(s) and the final hash match"), std::string::npos)
        << replayed.out;
    EXPECT_NE(replayed.out.find("world hash: " + hash), std::string::npos) << replayed.out;
}

}  // namespace
}  // namespace ss::test
