#pragma once
// Writing a whole file to a path that comes from outside the program (the
// command line, a scenario line). Only a regular file or a new one is
// written: a FIFO would block for ever and a device is no file. Every write
// and the close are checked, so a full disk is an error, never a file that
// silently ends early. POSIX; safe on any thread.
#include <filesystem>
#include <string>
#include <string_view>

namespace ss::file_write {

// True when `file` is a regular file (links followed) or does not exist yet
// in a folder that does; otherwise `why` says what is wrong ("it is a FIFO,
// not a regular file").
bool IsWritablePath(const std::filesystem::path& file, std::string& why);

// Replaces the file's content with `bytes`. False with the reason in `why`
// ("No space left on device") when anything fails; a part written before the
// failure may remain.
bool WriteAll(const std::filesystem::path& file, std::string_view bytes, std::string& why);

}  // namespace ss::file_write
