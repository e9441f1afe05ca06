#pragma once
// An RGBA8 picture in memory, top row first: what a screenshot reads back
// and what textures are loaded from. (Image is the interface widget.)
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ss {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // (0, 0) is the top-left pixel; out-of-range reads give transparent black.
    glm::u8vec4 Pixel(int x, int y) const;
    void FlipVertically();
};

// PNG, JPEG, TGA or BMP through stb_image; the error names the file and why.
std::optional<Bitmap> LoadImageFile(const std::string& path, std::string* error);
// Writes a PNG; false (and the reason in `error`) when the file cannot be
// written. An empty image is refused rather than saved as a broken file.
bool SavePng(const Bitmap& image, const std::string& path, std::string* error);

}  // namespace ss
