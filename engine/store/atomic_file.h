#pragma once
// Whole-file reads and crash-safe replacement for small files (POSIX).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ss::atomic_file {

enum class ReadResult { Ok, Missing, NotRegular, Failed };

// Reads the whole file into `out`, if it is a regular file of at most
// `maxBytes`. `Missing` when nothing is at the path; `NotRegular` (a folder,
// a FIFO, a device) and `Failed` (unreadable or too large) fill `error` with
// what went wrong.
ReadResult ReadAll(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                   std::string& error);

// The durable steps of Replace, in the order it takes them. An observer sees
// each one after it succeeded, with the path it acted on, so a test can check
// that the folder entry is synced after the rename, not only the bytes.
enum class Step { TemporarySynced, Renamed, FolderSynced };
using StepObserver = std::function<void(Step, const std::filesystem::path&)>;

// Makes `file` hold exactly `bytes`: a temporary in the same folder is written
// and synced, renamed over `file`, and then the folder is synced. A process
// killed at any moment leaves `file` with either its old or its new content,
// whole. Creates missing folders. On failure returns false with `error` naming
// the step, and `file` is unchanged.
bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error,
             const StepObserver& observe = {});

// Deletes temporaries that a writer killed inside Replace left next to `file`.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Renames `file` to "<file>.damaged-<n>" with the lowest n not taken, so no
// earlier copy is ever overwritten.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& moved_to,
               std::string& error);

}  // namespace ss::atomic_file
