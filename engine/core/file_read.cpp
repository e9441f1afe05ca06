#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/file_kind.h"

namespace ss::file_read {

using file_kind::ErrorText;
using file_kind::NotRegular;

Status ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& out,
               std::string& why) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        why = ErrorText(e);
        // ENOTDIR: a part of the path is a file, so nothing is there.
        return e == ENOENT || e == ENOTDIR ? Status::Missing : Status::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = "cannot examine it: " + ErrorText(errno);
        ::close(fd);
        return Status::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotRegular(st.st_mode);
        ::close(fd);
        return Status::NotRegular;
    }
    const auto tooLarge = [&](unsigned long long size) {
        why = "it is " + std::to_string(size) + " bytes, more than the " +
              std::to_string(maxBytes) + " bytes such a file can be";
        ::close(fd);
        out.clear();
        return Status::TooLarge;
    };
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return tooLarge(static_cast<unsigned long long>(st.st_size));
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            why = "cannot read it: " + ErrorText(errno);
            ::close(fd);
            out.clear();
            return Status::Failed;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            return tooLarge(out.size() + static_cast<size_t>(n));
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return Status::Ok;
}

bool ResolvesInside(const std::filesystem::path& root, const std::filesystem::path& file,
                    std::string& why) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) {
        why = "cannot resolve the folder " + root.string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec) {
        why = "cannot resolve " + file.string() + ": " + ec.message();
        return false;
    }
    // Compare whole path parts: "/content-other" is not inside "/content".
    auto b = base.begin(), r = real.begin();
    for (; b != base.end(); ++b, ++r) {
        if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
        if (r == real.end() || *r != *b) {
            why = file.string() + " leads to " + real.string() + ", outside " + base.string();
            return false;
        }
    }
    return true;
}

}  // namespace ss::file_read
