#include "engine/render/font.h"

#include <vector>

namespace ss {

Font Font::FromAtlas(FontAtlas atlas) {
    // White texels with coverage as alpha, so text shares the sprite shader
    // and takes its colour from the vertices.
    const std::vector<uint8_t>& coverage = atlas.coverage();
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    TextureOptions options;
    options.repeat = false;
    options.mipmaps = false;
    // Atlas rows are uploaded top first, which is how its UVs count.
    Texture texture =
        Texture::FromRgba(atlas.atlasSize().x, atlas.atlasSize().y, rgba.data(), options);
    return Font(std::move(atlas), std::move(texture));
}

std::optional<Font> Font::Load(const std::string& path, std::string* error, float bakePixelHeight) {
    std::optional<FontAtlas> atlas = FontAtlas::Load(path, bakePixelHeight, error);
    if (!atlas) return std::nullopt;
    return FromAtlas(std::move(*atlas));
}

}  // namespace ss
