#pragma once
// A font ready to draw: its baked atlas and the atlas uploaded as a texture.
#include <optional>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/texture.h"

namespace ss {

class Font {
  public:
    // 48 px bakes keep labels sharp from small print up to titles.
    static std::optional<Font> Load(const std::string& path, std::string* error,
                                    float bakePixelHeight = 48.0f);
    static Font FromAtlas(FontAtlas atlas);

    const FontAtlas& atlas() const { return atlas_; }
    const Texture& texture() const { return texture_; }

  private:
    Font(FontAtlas atlas, Texture texture)
        : atlas_(std::move(atlas)), texture_(std::move(texture)) {}
    FontAtlas atlas_;
    Texture texture_;
};

}  // namespace ss
