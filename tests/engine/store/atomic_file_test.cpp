// The crash-safe replacement, watched step by step through its observer.
#include "engine/store/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/engine/store/store_test_support.h"

namespace ss::store_test {
namespace {

using atomic_file::Step;

struct Seen {
    Step step;
    std::filesystem::path path;
    std::string fileHolds;  // what the target file held when the step was reported
};

// The bytes must be on disk before the rename, and the folder entry that the
// rename changed must be synced after it: without that last step a power cut
// can bring back the old file, or none, after the game said it saved.
TEST(AtomicFile, SyncsTheTemporaryThenRenamesThenSyncsTheFolder) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "settings.txt";
    WriteBytes(file, "old");
    std::vector<Seen> seen;
    std::string error;
    ASSERT_TRUE(
        atomic_file::Replace(file, "new", error,
                             [&](Step step, const std::filesystem::path& p) {
                                 seen.push_back({step, p, ReadBytes(file).value_or("(none)")});
                             }))
        << error;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].step, Step::TemporarySynced);
    EXPECT_EQ(seen[0].path.parent_path(), folder.Path());
    EXPECT_TRUE(seen[0].path.filename().string().starts_with("settings.txt.tmp-"));
    EXPECT_EQ(seen[0].fileHolds, "old") << "not yet renamed";
    EXPECT_EQ(seen[1].step, Step::Renamed);
    EXPECT_EQ(seen[1].path, file);
    EXPECT_EQ(seen[1].fileHolds, "new");
    EXPECT_EQ(seen[2].step, Step::FolderSynced);
    EXPECT_EQ(seen[2].path, folder.Path()) << "the folder holding the file, not another";
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"settings.txt"})) << "no temporary left";
}

// A rename that fails reports no later step and leaves the old bytes.
TEST(AtomicFile, AFailedRenameReportsNoFolderSyncAndKeepsTheOldFile) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "settings.txt";
    std::filesystem::create_directories(file / "in the way");  // a folder cannot be replaced
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(atomic_file::Replace(file, "new", error,
                                      [&](Step step, const auto&) { steps.push_back(step); }));
    EXPECT_EQ(steps, (std::vector<Step>{Step::TemporarySynced}));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"settings.txt"})) << "temporary removed";
}

}  // namespace
}  // namespace ss::store_test
