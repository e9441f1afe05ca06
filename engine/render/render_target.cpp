/*
 * Builds a framebuffer from a colour and a depth-stencil renderbuffer, checking the size first and
 * completeness last. A RenderTarget therefore reaches the caller only once GL reports it complete;
 * on either failure the result is empty and the reason goes to `error`, if one was given.
 */
#include "engine/render/render_target.h"

namespace ss {

std::optional<RenderTarget> RenderTarget::Create(glm::ivec2 size, std::string* error) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // With a driver limit of 16384, 16384 x 1 passes while 16385 x 1 and 0 x 5 are refused.
    if (size.x <= 0 || size.y <= 0 || size.x > largest || size.y > largest) {
        if (error)
            *error = "render target size " + std::to_string(size.x) + " x " +
                     std::to_string(size.y) + " is outside 1.." + std::to_string(largest);
        return std::nullopt;
    }
    RenderTarget target;
    target.size_ = size;
    target.framebuffer_ = GlFramebuffer::Generate();
    target.color_ = GlRenderbuffer::Generate();
    target.depth_ = GlRenderbuffer::Generate();
    glBindRenderbuffer(GL_RENDERBUFFER, target.color_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              target.color_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depth_.id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is tested, so success and failure both leave framebuffer 0 bound,
    // not whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "render target incomplete (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    return target;
}

}  // namespace ss
