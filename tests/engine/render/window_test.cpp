// The window tracks focus, size and close requests from SDL's events, and
// switches fullscreen and vsync on request.
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_fixture.h"

namespace ss {
namespace {

// Opens a hidden window for each test and drives it with made-up SDL events, so focus and size
// changes need no user.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::HoldVideoForTests();
        // Must exist before Window::Open, since the renderer line checked at the end of SetUp has
        // to be captured when it is logged.
        log::Capture capture;
        WindowOptions options;
        options.width = 200;
        options.height = 100;
        options.hidden = true;
        std::string error;
        window_ = Window::Open(options, &error);
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // a display reports skips and the tests can use window_ unchecked.
        if (!window_)
            GTEST_SKIP() << "no display for an OpenGL window (" << error
                         << "); run the tests under xvfb-run -a";
        // The log names the GL renderer the run uses.
        EXPECT_TRUE(capture.Contains("GL renderer: " + window_->glRenderer()));
    }
    // Stamps the event with this window's own id, because HandleEvent ignores a window event that
    // carries another one.
    SDL_Event WindowEvent(Uint8 kind) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_->native());
        e.window.event = kind;
        return e;
    }
    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpensAtTheAskedSizeWithAContext) {
    EXPECT_EQ(window_->size(), glm::ivec2(200, 100));
    EXPECT_EQ(window_->drawableSize(), glm::ivec2(200, 100));
    EXPECT_FALSE(window_->glRenderer().empty());
    EXPECT_FALSE(window_->closeRequested());
}

TEST_F(WindowTest, FocusFlagsLastOneFrame) {
    // Gains focus first, so that the loss below is a change of state whatever focus the window had
    // on opening. The BeginEvents between them drops the flag of the gain.
    window_->BeginEvents();
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window_->BeginEvents();
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(window_->focusLost());
    EXPECT_FALSE(window_->focused());
    // A second loss in the same state is not news.
    window_->BeginEvents();
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window_->focusLost());
    window_->BeginEvents();
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(window_->focusGained());
    EXPECT_TRUE(window_->focused());
    window_->BeginEvents();
    EXPECT_FALSE(window_->focusGained());

    // A phone sending the game to the background counts as losing focus.
    SDL_Event background{};
    // An application event, which carries no window id to match. The window has focus at this
    // point, so this is a real change of state.
    background.type = SDL_APP_WILLENTERBACKGROUND;
    window_->HandleEvent(background);
    EXPECT_TRUE(window_->focusLost());
}

TEST_F(WindowTest, ResizeMinimiseAndCloseAreSeen) {
    window_->BeginEvents();
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(window_->resized());
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window_->minimized());
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window_->minimized());
    // Events for another window are not ours.
    SDL_Event other = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Only the id differs from the close event sent next, so the id alone decides whether the
    // request counts.
    other.window.windowID += 1000;
    window_->HandleEvent(other);
    EXPECT_FALSE(window_->closeRequested());
    window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    window_->BeginEvents();
    EXPECT_TRUE(window_->closeRequested());  // stays until the game acts on it
}

TEST_F(WindowTest, PollEventsForwardsEveryEvent) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter dropped it and a negative
    // value on error.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    int forwarded = 0;
    bool sawQuit = false;
    window_->PollEvents([&](const SDL_Event& e) {
        ++forwarded;
        // Or-ing keeps the answer once the quit was seen, whatever events come after it.
        sawQuit |= e.type == SDL_QUIT;
    });
    EXPECT_TRUE(sawQuit);
    // Opening the window may have queued events of its own, so the count is only a lower bound.
    EXPECT_GE(forwarded, 1);
    EXPECT_TRUE(window_->closeRequested());
}

TEST_F(WindowTest, FullscreenAndVsyncFollowRequests) {
    window_->SetFullscreen(true);
    EXPECT_TRUE(window_->fullscreen());
    window_->ToggleFullscreen();
    EXPECT_FALSE(window_->fullscreen());
    // A driver can refuse the change, so the state is checked only when the request was accepted.
    if (window_->SetVsync(false)) {
        EXPECT_FALSE(window_->vsync());
    }
}

}  // namespace
}  // namespace ss
