#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

namespace ss {

namespace {
// stb_image believes the chunk lengths a PNG claims (a length of 3 GB in a
// file of a few bytes sends its reader past its buffer); every chunk up to
// the end marker must lie inside the file first.
bool ChunksInside(std::span<const uint8_t> bytes) {
    size_t at = 8;
    while (true) {
        if (bytes.size() - at < 12) return false;
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12) return false;
        const bool end = std::equal(bytes.begin() + static_cast<long>(at) + 4,
                                    bytes.begin() + static_cast<long>(at) + 8, "IEND");
        at += 12 + length;
        if (end) return true;
    }
}
}  // namespace

glm::u8vec4 Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // Widened before multiplying so a large picture does not overflow int. In a 10-wide picture,
    // (3, 2) starts at byte 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::FlipVertically() {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // The rows meet in the middle, so an odd height leaves its middle row alone.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &rgba[top * stride];
        uint8_t* b = &rgba[bottom * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

std::optional<Bitmap> LoadImageFile(const std::string& path, std::string* error) {
    std::string bytes, why;
    if (file_read::ReadAll(path, kLargestImageFile, bytes, why) != file_read::Status::Ok) {
        if (error) *error = path + ": cannot read the image (" + why + ")";
        return std::nullopt;
    }
    return DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                       path, error);
}

std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, const std::string& name,
                                  std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    };
    if (bytes.size() > kLargestImageFile) return fail("cannot read the image (too large)");
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return fail("not a PNG picture");
    if (!ChunksInside(bytes)) return fail("damaged PNG: a chunk runs past the end of the file");
    const stbi_uc* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: a small file can claim a picture of gigabytes.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return fail(std::string("cannot read the image (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kWidestImage || h > kWidestImage)
        return fail("the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than the " + std::to_string(kWidestImage) + " x " +
                    std::to_string(kWidestImage) + " a picture can be");
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("cannot read the image (") + stbi_failure_reason() + ")");
    Bitmap image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

bool SavePng(const Bitmap& image, const std::string& path, std::string* error) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = path + ": no picture to save";
        return false;
    }
    // Encoded in memory, then written with every write and the close checked:
    // stb's own file writer would report a full disk as success.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        if (error) *error = path + ": cannot encode the PNG";
        return false;
    }
    std::string why;
    if (!file_write::IsWritablePath(path, why) || !file_write::WriteAll(path, png, why)) {
        if (error) *error = path + ": cannot write the PNG file: " + why;
        return false;
    }
    return true;
}

}  // namespace ss
