#include "engine/render/render_fixture.h"

#include <cmath>

namespace ss::test {

namespace {
// SDL counts its users: holding video and the GL library once for the whole
// test process keeps the GL driver loaded between tests, so each test does
// not reload it, and what the driver keeps for itself stays reachable
// instead of showing up as leaks from an unloaded module.
void HoldVideoForTheProcess() {
    static const bool held = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)held;
}
}  // namespace

void HoldVideoForTests() {
    HoldVideoForTheProcess();
}

void RenderTest::SetUp() {
    HoldVideoForTheProcess();
    std::string error;
    WindowOptions options;
    options.title = "render test";
    options.width = kSize.x;
    options.height = kSize.y;
    options.hidden = true;
    options.vsync = false;
    window_ = Window::Open(options, &error);
    if (!window_)
        GTEST_SKIP() << "no display for an OpenGL window (" << error
                     << "); run the tests under xvfb-run -a";
    renderer_ = Renderer::Create({}, &error);
    ASSERT_TRUE(renderer_) << error;
    target_ = RenderTarget::Create(kSize, &error);
    ASSERT_TRUE(target_) << error;
}

void RenderTest::TearDown() {
    // GL objects go before the context that owns them.
    target_.reset();
    renderer_.reset();
    window_.reset();
}

Bitmap RenderTest::Draw(const DrawList* scene, const UiCanvas* ui) {
    renderer_->Render(scene, ui, &*target_);
    return renderer_->ReadPixels(&*target_);
}

UiCanvas& RenderTest::Canvas() {
    canvas_.Begin(kSize, 0.5f);
    return canvas_;
}

bool Near(glm::u8vec4 pixel, glm::vec3 color, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(pixel[i]) - int(std::lround(color[i] * 255.0f))) > tolerance) return false;
    return true;
}

int CountPixels(const Bitmap& image, int x0, int y0, int x1, int y1, bool (*test)(glm::u8vec4)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(image.Pixel(x, y));
    return n;
}

}  // namespace ss::test

// SDL opens a D-Bus connection for video that libdbus keeps until the
// process ends; the leak checker of sanitizer builds is told it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
