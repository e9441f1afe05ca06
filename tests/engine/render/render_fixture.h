#pragma once
// A hidden window with a GL context, a renderer and an offscreen target, for
// tests that draw and read pixels back. Without a display (no Xvfb) the test
// is skipped, saying so.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/window.h"

namespace ss::test {

class RenderTest : public ::testing::Test {
  protected:
    static constexpr glm::ivec2 kSize{320, 180};

    void SetUp() override;
    void TearDown() override;

    // Draws and reads back the frame; either part may be null.
    Bitmap Draw(const DrawList* scene, const UiCanvas* ui);
    // A canvas started for the target's size.
    UiCanvas& Canvas();

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::optional<RenderTarget> target_;
    UiCanvas canvas_;
};

// Keeps SDL video and the GL driver loaded until the test process ends.
void HoldVideoForTests();

// Helpers over read-back pixels (top-left origin).
bool Near(glm::u8vec4 pixel, glm::vec3 color, int tolerance = 3);
int CountPixels(const Bitmap& image, int x0, int y0, int x1, int y1, bool (*test)(glm::u8vec4));

}  // namespace ss::test
