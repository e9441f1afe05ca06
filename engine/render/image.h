#pragma once
// An RGBA8 picture in memory, top row first: what a screenshot reads back
// and what textures are loaded from. (Image is the interface widget.)
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <span>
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

// Pictures the game reads: at most this wide or tall, and a file of at most
// this many bytes (a 4096 x 4096 RGBA picture is 64 MB in memory).
inline constexpr int kWidestImage = 4096;
inline constexpr size_t kLargestImageFile = 64u << 20;

// PNG through stb_image, from a regular file of at most
// kLargestImageFile bytes whose header says at most kWidestImage a side;
// the error names the file and why.
std::optional<Bitmap> LoadImageFile(const std::string& path, std::string* error);
// The same from bytes already read; `name` is for the error only.
std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, const std::string& name,
                                  std::string* error);
// Writes a PNG; false (and the reason in `error`) when the file cannot be
// written. An empty image is refused rather than saved as a broken file.
bool SavePng(const Bitmap& image, const std::string& path, std::string* error);

}  // namespace ss
