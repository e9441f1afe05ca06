#pragma once
// The directional light's depth map: a depth texture that the lit shader
// reads with hardware comparison (sampler2DShadow).
#include <optional>
#include <string>

#include "engine/render/gl_object.h"

namespace ss {

class ShadowMap {
  public:
    static std::optional<ShadowMap> Create(int size, std::string* error);

    GLuint framebuffer() const { return framebuffer_.id(); }
    GLuint texture() const { return texture_.id(); }
    int size() const { return size_; }

  private:
    GlFramebuffer framebuffer_;
    GlTexture texture_;
    int size_ = 0;
};

}  // namespace ss
