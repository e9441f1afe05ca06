#include "app/replay/content_hash.h"

#include <algorithm>
#include <vector>

#include "engine/core/file_read.h"

namespace ss::app {

namespace {
constexpr size_t kMostFileBytes = 256u << 20;

void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
}
}  // namespace

bool ContentHash(const std::filesystem::path& root, uint64_t& hash, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), root, ec).generic_string());
    if (ec) {
        error = "cannot list the content folder '" + root.string() + "': " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    uint64_t h = 0xcbf29ce484222325ull;
    std::string bytes, why;
    for (const std::string& file : files) {
        if (file_read::ReadAll(root / file, kMostFileBytes, bytes, why) != file_read::Status::Ok) {
            error = "cannot read the content file '" + file + "': " + why;
            return false;
        }
        // Lengths keep a name's end and a file's start apart.
        const uint64_t sizes[2] = {file.size(), bytes.size()};
        Mix(h, file.data(), file.size());
        Mix(h, bytes.data(), bytes.size());
        Mix(h, sizes, sizeof sizes);
    }
    hash = h;
    return true;
}

}  // namespace ss::app
