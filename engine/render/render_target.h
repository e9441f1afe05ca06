#pragma once
// An offscreen framebuffer (RGBA8 colour, 24-bit depth with stencil) to draw
// a frame into without a visible window: screenshots and tests.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/render/gl_object.h"

namespace ss {

class RenderTarget {
  public:
    static std::optional<RenderTarget> Create(glm::ivec2 size, std::string* error);

    GLuint framebuffer() const { return framebuffer_.id(); }
    glm::ivec2 size() const { return size_; }

  private:
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depth_;
    glm::ivec2 size_{0};
};

}  // namespace ss
