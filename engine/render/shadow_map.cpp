/*
 * Create builds a depth texture and a framebuffer with nothing but that texture attached, then
 * checks that GL accepts the pair.
 */
#include "engine/render/shadow_map.h"

namespace ss {

std::optional<ShadowMap> ShadowMap::Create(int size, std::string* error) {
    ShadowMap map;
    map.size_ = size;
    map.texture_ = GlTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, map.texture_.id());
    // Sized depth format with an explicit type, as GLES 3.0 requires.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering can blend the results of neighbouring comparisons
    // instead of the depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES 3.0 has no border colour; the shader treats outside as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs compare mode, or its lookups are undefined. LEQUAL yields 1, meaning
    // lit, when the point is no farther than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    map.framebuffer_ = GlFramebuffer::Generate();
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture_.id(),
                           0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The status belongs to the bound framebuffer, so it is read before unbinding.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow map incomplete (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    return map;
}

}  // namespace ss
