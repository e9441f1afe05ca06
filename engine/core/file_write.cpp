#include "engine/core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/file_kind.h"

namespace ss::file_write {

using file_kind::ErrorText;
using file_kind::NotRegular;

bool IsWritablePath(const std::filesystem::path& file, std::string& why) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        const int e = errno;
        if (e != ENOENT) {
            why = ErrorText(e);
            return false;
        }
        // A new file: its folder must be there, or the write fails at the end.
        std::filesystem::path folder = file.parent_path();
        if (folder.empty()) folder = ".";
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return true;
        why = "its folder '" + folder.string() + "' does not exist";
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    why = NotRegular(st.st_mode);
    return false;
}

bool WriteAll(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    // O_NONBLOCK: a FIFO made after the check must not hang the open (with no
    // reader it fails at once); fstat then refuses anything but a file.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        why = ErrorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = "cannot examine it: " + ErrorText(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotRegular(st.st_mode);
        ::close(fd);
        return false;
    }
    if (::ftruncate(fd, 0) != 0) {
        why = "cannot empty it: " + ErrorText(errno);
        ::close(fd);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            why = ErrorText(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // A network or full file system may report a failed write only here.
    if (::close(fd) != 0) {
        why = ErrorText(errno);
        return false;
    }
    return true;
}

}  // namespace ss::file_write
