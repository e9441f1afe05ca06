#pragma once
// A scratch content folder for the fuzz targets that read content files the
// way the game does: scenes/ for the file under test and a copy of the
// shipped templates/, so includes resolve. Made once per process, removed
// when it ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ss::fuzz {

struct ScratchContent {
    std::filesystem::path base;  // the scratch folder itself
    std::filesystem::path root;  // base/content

    ScratchContent() {
        namespace fs = std::filesystem;
        std::string where = (fs::temp_directory_path() / "steelstride-fuzz-XXXXXX").string();
        if (!::mkdtemp(where.data())) std::abort();
        base = where;
        root = base / "content";
        fs::create_directories(root / "scenes");
        fs::copy(fs::path(STEELSTRIDE_SOURCE_DIR) / "content" / "templates", root / "templates");
    }
    ~ScratchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;
};

inline void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace ss::fuzz
