#include "engine/render/render_fixture.h"

#include <cmath>

namespace ss::test {

void RenderTest::SetUp() {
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

Image RenderTest::Draw(const DrawList* scene, const UiCanvas* ui) {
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

int CountPixels(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(glm::u8vec4)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(image.Pixel(x, y));
    return n;
}

}  // namespace ss::test
