#pragma once
// Reading a whole file that comes from outside the program. Only a regular
// file is read (a FIFO would block for ever, a device never end) and only up
// to a size the caller names, so a wrong path can cost an error line but never
// a hang or all the memory. POSIX; safe on any thread.
#include <cstddef>
#include <filesystem>
#include <string>

namespace ss::file_read {

enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };

// Fills `out` with the file's bytes on Ok; otherwise `why` says what is wrong
// ("No such file or directory", "it is a FIFO, not a regular file", "it is
// 3000000 bytes, more than the 1048576 bytes such a file can be").
Status ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& out,
               std::string& why);

// True when `file`, with every symbolic link followed, lies inside `root`
// (also resolved). A file that does not exist yet resolves as far as it can.
bool ResolvesInside(const std::filesystem::path& root, const std::filesystem::path& file,
                    std::string& why);

}  // namespace ss::file_read
