#include "engine/store/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "engine/core/file_read.h"

namespace ss::atomic_file {
namespace {

// Replace builds its temporary names with this mark and RemoveStaleTemporaries finds them by it,
// so both must use the same one.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string Describe(std::string_view step, const std::filesystem::path& path, int error_number) {
    return std::string(step) + " " + path.string() + ": " +
           std::error_code(error_number, std::generic_category()).message();
}

// write() may take only part of the data: if it accepts 4096 of 10000 bytes, the loop goes on with
// the remaining 5904. A call interrupted by a signal is repeated. On false, errno still tells the
// caller why.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable, not only the file's bytes.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open folder", folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // The message is built before close(), which could change errno.
    if (!ok) error = Describe("cannot sync folder", folder, errno);
    ::close(fd);
    return ok;
}

}  // namespace

ReadResult ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                   std::string& error) {
    std::string why;
    switch (file_read::ReadAll(file, maxBytes, out, why)) {
        case file_read::Status::Ok:
            return ReadResult::Ok;
        case file_read::Status::Missing:
            return ReadResult::Missing;
        case file_read::Status::NotRegular:
            error = why;
            return ReadResult::NotRegular;
        case file_read::Status::TooLarge:
        case file_read::Status::Failed:
            break;
    }
    error = why;
    return ReadResult::Failed;
}

bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error,
             const StepObserver& observe) {
    const auto report = [&](Step step, const std::filesystem::path& path) {
        if (observe) observe(step, path);
    };
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    std::string temporary = file.string();
    temporary += kTemporaryMark;
    temporary += "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot create a temporary file in", folder, errno);
        return false;
    }
    const auto fail = [&](std::string_view step, const std::filesystem::path& path) {
        error = Describe(step, path, errno);
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot write", temporary);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot sync", temporary);
    }
    // close() can report a deferred write error (network and some FUSE folders).
    if (::close(fd) != 0) return fail("cannot close", temporary);
    report(Step::TemporarySynced, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot replace", file);
    report(Step::Renamed, file);
    if (!SyncFolder(folder, error)) return false;
    report(Step::FolderSynced, folder);
    return true;
}

// Matches by name alone, so it must not run while another writer is inside Replace for the same
// file: that writer's temporary would match too. Errors are ignored, and a missing folder just
// means nothing is found.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    // Collects first and deletes afterwards, so the folder does not change while it is being
    // listed.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
    }
    for (const auto& path : stale) std::filesystem::remove(path, ec);
}

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& moved_to,
               std::string& error) {
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // rename() would silently replace an existing file, hence the check. symlink_status does
        // not follow links, so even a dangling link counts as taken. With copies 1 and 3 present,
        // the file becomes copy 2.
        if (std::filesystem::symlink_status(candidate, ec).type() !=
            std::filesystem::file_type::not_found)
            continue;
        if (::rename(file.c_str(), candidate.c_str()) != 0) {
            error = Describe("cannot rename", file, errno);
            return false;
        }
        moved_to = std::move(candidate);
        return true;
    }
    error = "already " + std::to_string(kMaxCopies) + " damaged copies next to " + file.string();
    return false;
}

}  // namespace ss::atomic_file
