/*
 * Narrows every way of making a texture down to one upload: a file is decoded into a Bitmap, the
 * Bitmap is copied and turned bottom row first, and FromRgba sends the raw pixels to GL. The
 * upload ends with GL_TEXTURE_2D unbound, so a binding the caller had on the active unit is lost.
 */
#include "engine/render/texture.h"

namespace ss {

Texture Texture::FromRgba(int width, int height, const uint8_t* rgba,
                          const TextureOptions& options) {
    Texture t;
    t.texture_ = GlTexture::Generate();
    t.size_ = {width, height};
    glBindTexture(GL_TEXTURE_2D, t.texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter has to be a plain one, because a mipmap filter on a
    // texture with only level 0 makes it incomplete.
    GLint min = mag;
    if (options.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

Texture Texture::FromImage(const Bitmap& image, const TextureOptions& options) {
    Bitmap flipped = image;
    flipped.FlipVertically();
    return FromRgba(flipped.width, flipped.height, flipped.rgba.data(), options);
}

std::optional<Texture> Texture::Load(const std::string& path, std::string* error,
                                     const TextureOptions& options) {
    std::optional<Bitmap> image = LoadImageFile(path, error);
    if (!image) return std::nullopt;
    return FromImage(*image, options);
}

}  // namespace ss
