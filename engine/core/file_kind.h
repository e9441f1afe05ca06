#pragma once
// How the checked file reader and writer name what they found at a path
// and why a call failed, in the same words for both (POSIX).
#include <sys/stat.h>

#include <string>
#include <system_error>

namespace ss::file_kind {

// "it is a FIFO, not a regular file", for a mode that is no regular file.
inline std::string NotRegular(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    return std::string("it is ") + kind + ", not a regular file";
}

// errno's message ("No such file or directory").
inline std::string ErrorText(int error_number) {
    return std::error_code(error_number, std::generic_category()).message();
}

}  // namespace ss::file_kind
