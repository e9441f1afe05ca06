#pragma once
// A 2D RGBA8 texture on the GPU. UV (0, 0) is the bottom-left of the picture,
// the way the content's meshes are mapped, so images are flipped on upload.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/render/gl_object.h"
#include "engine/render/image.h"

namespace ss {

struct TextureOptions {
    bool linear = true;
    bool repeat = true;
    bool mipmaps = true;
};

class Texture {
  public:
    // `image` is top row first, as loaded or read back.
    static Texture FromImage(const Bitmap& image, const TextureOptions& options = {});
    // `rgba` holds width x height pixels, bottom row first.
    static Texture FromRgba(int width, int height, const uint8_t* rgba,
                            const TextureOptions& options = {});
    static std::optional<Texture> Load(const std::string& path, std::string* error,
                                       const TextureOptions& options = {});

    GLuint id() const { return texture_.id(); }
    glm::ivec2 size() const { return size_; }

  private:
    GlTexture texture_;
    glm::ivec2 size_{0};
};

}  // namespace ss
