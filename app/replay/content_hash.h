#pragma once
// One number for a content folder: every regular file below it, by its
// path inside the folder and its bytes, in path order (FNV-1a). A recording
// carries it, so a replay on other content is refused rather than played
// into a different world.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ss::app {

// False with the reason in `error` when a file cannot be read.
bool ContentHash(const std::filesystem::path& root, uint64_t& hash, std::string& error);

}  // namespace ss::app
