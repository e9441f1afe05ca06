#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/store/store_test_support.h"

namespace ss {
namespace {

using store_test::ReadBytes;
using store_test::ScratchFolder;
using store_test::Sealed;
using store_test::WriteBytes;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Identifies the file currently at this path, or gives 0 if stat fails. A save puts a new file in
// place of the old one, so a changed number shows that a write took place even when the contents
// would look the same.
ino_t Inode(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// False if the file is missing or does not decode, so a test can assert on the result before it
// compares the values.
bool FileDecodes(const std::filesystem::path& file, settings_format::Values& values) {
    const auto bytes = ReadBytes(file);
    std::string error;
    return bytes && settings_format::Decode(*bytes, values, error);
}

TEST(SettingsStore, KeysNeverWrittenReadTheFallback) {
    ScratchFolder folder;
    // An empty path gives a store without a file; the other path names a file that does not exist
    // yet. Both must behave alike for reads.
    for (const std::filesystem::path& path : {std::filesystem::path(), folder / "settings.txt"}) {
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        EXPECT_EQ(store.GetInt("CurrentLevel", 7), 7);
        EXPECT_FALSE(store.HasKey("CurrentLevel"));
        EXPECT_EQ(store.Path(), path.string());
    }
    EXPECT_TRUE(folder.Names().empty()) << "reading must not create the file";
}

TEST(SettingsStore, InMemoryStoreKeepsValuesAndTouchesNoFile) {
    log::Capture capture;
    SettingsStore store{std::filesystem::path()};
    store.SetInt("UnlockedLevels", 3);
    EXPECT_EQ(store.GetInt("UnlockedLevels"), 3);
    EXPECT_TRUE(store.HasKey("UnlockedLevels"));
    store.DeleteAll();
    EXPECT_EQ(store.GetInt("UnlockedLevels"), 0);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SettingsStore, ValuesSurviveIntoTheNextStoreOnTheSameFile) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    // Covers the cases that are easy to lose: both ends of the int32 range, a stored 0, a key with
    // spaces and an empty key.
    const std::vector<std::pair<std::string, int32_t>> writes = {
        {"CurrentLevel", 4}, {"LevelPoints", kMax}, {"Lowest", kMin},       {"Negative", -1},
        {"Zero", 0},         {"RobPower2", 1},      {"key with spaces", 9}, {"", 5},
    };
    {
        // The inner scope ends the first store before the second one opens, so the values can only
        // come from the file.
        log::Capture capture;
        SettingsStore store(file);
        for (const auto& [key, value] : writes) store.SetInt(key, value);
        store.SetInt("CurrentLevel", 5);  // a later write replaces the earlier one
        EXPECT_TRUE(capture.Lines().empty());
    }
    log::Capture capture;
    SettingsStore reopened(file);
    for (const auto& [key, value] : writes) {
        // Needed besides GetInt, because a key stored with 0 and a missing key both read as 0 with
        // the default fallback.
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        if (key != "CurrentLevel") {
            // The fallback 123 is not among the written values, so a lost key cannot pass by
            // accident. CurrentLevel is left out because it was overwritten with 5 and is checked
            // on its own.
            EXPECT_EQ(reopened.GetInt(key, 123), value) << key;
        }
    }
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 5);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.txt"}) << "no temporaries left";
}

TEST(SettingsStore, DeleteAllClearsMemoryAndDisk) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    {
        SettingsStore store(file);
        store.SetInt("UnlockedLevels", 6);
        store.SetInt("IsFirstTime", 1);
        store.DeleteAll();
        EXPECT_EQ(store.GetInt("UnlockedLevels"), 0);
        EXPECT_FALSE(store.HasKey("IsFirstTime"));
        store.SetInt("Skip", 1);  // the store is usable after clearing
    }
    settings_format::Values on_disk;
    ASSERT_TRUE(FileDecodes(file, on_disk));
    // Comparing the whole map shows that the two deleted keys are gone from the file too, not
    // merely hidden in memory.
    EXPECT_EQ(on_disk, (settings_format::Values{{"Skip", 1}}));
    SettingsStore reopened(file);
    reopened.DeleteAll();
    // Opened while the store that was cleared is still alive, so the clearing must have reached
    // the disk during DeleteAll itself.
    SettingsStore cleared(file);
    EXPECT_FALSE(cleared.HasKey("Skip"));
    EXPECT_EQ(cleared.GetInt("UnlockedLevels"), 0);
}

TEST(SettingsStore, CreatesMissingFolders) {
    ScratchFolder folder;
    const auto file = folder.Path() / "a" / "b" / "settings.txt";
    // The store is a temporary that ends with this statement, so the folders and the file must
    // exist by then.
    SettingsStore(file).SetInt("RoboStrength", 2);
    EXPECT_EQ(SettingsStore(file).GetInt("RoboStrength"), 2);
}

// Scripts may store the same value every frame; only changes may reach the disk.
TEST(SettingsStore, WritesOnlyWhenAValueChanges) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    SettingsStore store(file);
    store.DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(file)) << "clearing an empty store writes nothing";
    store.SetInt("CurrentLevel", 0);
    const ino_t first = Inode(file);
    ASSERT_NE(first, 0u) << "a new key is a change even with the value 0";
    store.SetInt("CurrentLevel", 0);
    // The same number means the file was not replaced, so storing an equal value caused no write.
    EXPECT_EQ(Inode(file), first);
    store.SetInt("CurrentLevel", 1);
    EXPECT_NE(Inode(file), first);
}

// Where saves must be flushed on to lasting storage, the flush runs after
// each change is in the file, and only then: a flush before the file holds
// the change, or one missing after it, loses the save once the page closes.
TEST(SettingsStore, TheSavedCallbackFollowsEachChangeThatReachesTheFile) {
    struct Case {
        const char* name;
        // Makes the store's path inside the folder; may hold it locked.
        std::function<std::filesystem::path(const ScratchFolder&, std::optional<SettingsStore>&)>
            path;
        // The file's CurrentLevel at each call, after: a new key (0), the
        // same value again, a new value (5), DeleteAll.
        std::vector<std::string> expectedOnDisk;
    };
    const Case cases[] = {
        {"a file of its own",
         [](const ScratchFolder& f, std::optional<SettingsStore>&) { return f / "settings.txt"; },
         {"0", "5", "none"}},
        {"memory only",
         [](const ScratchFolder&, std::optional<SettingsStore>&) {
             return std::filesystem::path();
         },
         {}},
        {"a file another game owns",
         [](const ScratchFolder& f, std::optional<SettingsStore>& owner) {
             owner.emplace(f / "settings.txt");
             return f / "settings.txt";
         },
         {}},
        {"a folder path that is a file",
         [](const ScratchFolder& f, std::optional<SettingsStore>&) {
             WriteBytes(f / "data", "a file where the folder should be");
             return f.Path() / "data" / "settings.txt";
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        log::Capture quiet;
        std::optional<SettingsStore> owner;
        const std::filesystem::path file = c.path(folder, owner);
        SettingsStore store(file);
        int calls = 0;
        std::vector<std::string> onDisk;  // the file's values at each call
        store.SetOnSaved([&] {
            ++calls;
            settings_format::Values values;
            ASSERT_TRUE(FileDecodes(file, values));
            onDisk.push_back(values.contains("CurrentLevel")
                                 ? std::to_string(values.find("CurrentLevel")->second)
                                 : "none");
        });
        store.SetInt("CurrentLevel", 0);
        store.SetInt("CurrentLevel", 0);
        store.SetInt("CurrentLevel", 5);
        store.DeleteAll();
        EXPECT_EQ(calls, static_cast<int>(c.expectedOnDisk.size()));
        EXPECT_EQ(onDisk, c.expectedOnDisk);
    }
}

TEST(SettingsStore, LeftoverTemporariesAreRemovedOnLoad) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    SettingsStore(file).SetInt("Skip", 1);
    // Carries the store's own file name followed by ".tmp-", the form of an unfinished save. The
    // next file has the same ending but belongs to another name and must stay.
    WriteBytes(folder / "settings.txt.tmp-AbC123", "half a fi");
    WriteBytes(folder / "other.txt.tmp-AbC123", "not ours");
    WriteBytes(folder / "notes.txt", "not ours");
    EXPECT_EQ(SettingsStore(file).GetInt("Skip"), 1);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"notes.txt", "other.txt.tmp-AbC123", "settings.txt"}));
}

struct DamagedFile {
    const char* name;
    std::string bytes;
    const char* problem;  // fragment of the error line
};

TEST(SettingsStore, DamagedFileIsSetAsideAndStoreStartsFromDefaults) {
    const std::string header = "steelstride-settings 1\n";
    const std::string good = Sealed(header + "CurrentLevel 3\nSkip 1\n");
    const std::vector<DamagedFile> cases = {
        {"garbage",
         "\x7f"
         "ELF\x02\x01\x01 junk junk\n",
         "not a settings file"},
        {"empty", "", "empty file"},
        {"truncated", good.substr(0, good.size() - 5), "last line is incomplete"},
        {"truncated at a line end", header + "CurrentLevel 3\n", "no checksum line"},
        {"bad checksum", header + "CurrentLevel 9\nSkip 1\n" + good.substr(good.rfind("crc32")),
         "checksum mismatch"},
        {"bad number", Sealed(header + "CurrentLevel three\n"), "line 2: bad number"},
        {"number out of range", Sealed(header + "LevelPoints 99999999999\n"), "out of range"},
        {"duplicate key", Sealed(header + "Skip 1\nSkip 1\n"), "line 3: duplicate key \"Skip\""},
        {"bad key escape", Sealed(header + "Rob%zzPower 1\n"), "bad key escape"},
        {"newer version", Sealed("steelstride-settings 9\nCurrentLevel 3\n"),
         "unsupported format version"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const auto file = folder / "settings.txt";
        WriteBytes(file, c.bytes);
        log::Capture capture;
        SettingsStore store(file);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        EXPECT_FALSE(store.HasKey("Skip"));

        ASSERT_EQ(capture.Lines().size(), 1u);
        const log::Line& line = capture.Lines()[0];
        EXPECT_EQ(line.level, log::Level::Error);
        EXPECT_NE(line.text.find(file.string() + " is damaged"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("moved it to " + file.string() + ".damaged-1"), std::string::npos)
            << line.text;
        EXPECT_EQ(ReadBytes(folder / "settings.txt.damaged-1"), c.bytes) << "kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(file));

        store.SetInt("CurrentLevel", 2);
        EXPECT_NE(ReadBytes(file).value_or("").find("CurrentLevel 2"), std::string::npos)
            << "saved again";
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
}

// Two games on one settings file: the first owns it until it ends; the
// second plays from what the file held and never writes it, nor clears the
// temporaries of the first one's saves.
TEST(SettingsStoreLock, ASecondGameOnTheSameFilePlaysOnWithoutSaving) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    std::optional<SettingsStore> first(std::in_place, file);
    first->SetInt("UnlockedLevels", 3);
    WriteBytes(folder / "settings.txt.tmp-Saving", "the first game's save in progress");
    {
        log::Capture capture;
        SettingsStore second(file);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_NE(capture.Lines()[0].text.find(file.string() +
                                               " is in use by another running game; this one "
                                               "plays on without saving"),
                  std::string::npos)
            << capture.Lines()[0].text;
        EXPECT_EQ(second.GetInt("UnlockedLevels"), 3) << "it starts from the saved progress";
        first->SetInt("UnlockedLevels", 4);
        second.SetInt("UnlockedLevels", 1);  // kept in its memory only
        second.SetInt("CurrentLevel", 7);
        EXPECT_EQ(second.GetInt("UnlockedLevels"), 1);
        EXPECT_EQ(capture.Lines().size(), 1u) << "one line, not one per change";
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.txt.tmp-Saving"));
    first.reset();
    // The first game's progress is whole; the next game owns the file.
    log::Capture capture;
    SettingsStore next(file);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(next.GetInt("UnlockedLevels"), 4);
    EXPECT_EQ(next.GetInt("CurrentLevel"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.txt.tmp-Saving"))
        << "a stale temporary is cleared by the file's owner";
    next.SetInt("CurrentLevel", 2);
    EXPECT_NE(ReadBytes(file).value_or("").find("CurrentLevel 2"), std::string::npos);
}

TEST(SettingsStore, APathThatIsNoRegularFileIsRefusedAndTheGameRunsInMemory) {
    ScratchFolder folder;
    const auto dir = folder / "settings.txt";
    std::filesystem::create_directory(dir);
    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        const char* kind;
    } cases[] = {{dir, "a folder"}, {fifo, "a FIFO"}, {"/dev/zero", "a character device"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        log::Capture capture;
        // A FIFO with no writer would block a plain open for ever.
        SettingsStore store(c.path);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains(c.path.string() + ": it is " + c.kind +
                                     ", not a regular file; keeping the settings in memory only"))
            << capture.Lines()[0].text;
        store.SetInt("Skip", 1);
        EXPECT_EQ(store.GetInt("Skip"), 1);
        EXPECT_EQ(capture.Lines().size(), 1u) << "no save is tried";
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.txt.damaged-1"));
}

TEST(SettingsStore, AFileTooLargeForSettingsIsSetAside) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    WriteBytes(file, std::string(SettingsStore::kMaxFileBytes + 1, 'x'));
    log::Capture capture;
    SettingsStore store(file);
    EXPECT_TRUE(capture.Contains("more than the 1048576 bytes")) << capture.Lines()[0].text;
    EXPECT_EQ(std::filesystem::file_size(folder / "settings.txt.damaged-1"),
              SettingsStore::kMaxFileBytes + 1);
    store.SetInt("Skip", 1);
    EXPECT_EQ(SettingsStore(file).GetInt("Skip"), 1);
}

TEST(SettingsStore, EarlierDamagedCopiesAreNeverOverwritten) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    // With 1 and 2 taken, the store has to go on to 3, the first free number.
    WriteBytes(folder / "settings.txt.damaged-1", "first");
    WriteBytes(folder / "settings.txt.damaged-2", "second");
    WriteBytes(file, "third");
    log::Capture capture;
    SettingsStore store(file);
    EXPECT_TRUE(capture.Contains("moved it to " + file.string() + ".damaged-3"));
    EXPECT_EQ(ReadBytes(folder / "settings.txt.damaged-1"), "first");
    EXPECT_EQ(ReadBytes(folder / "settings.txt.damaged-2"), "second");
    EXPECT_EQ(ReadBytes(folder / "settings.txt.damaged-3"), "third");
}

// If the damaged file cannot be moved, it may be the only copy of the player's
// progress: the store runs on defaults and leaves it alone.
TEST(SettingsStore, DamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    ScratchFolder folder;
    const auto file = folder / "settings.txt";
    // Occupies the names from 1 to 1000, so the store finds no free one and gives up on moving the
    // file.
    for (int n = 1; n <= 1000; ++n)
        WriteBytes(folder / ("settings.txt.damaged-" + std::to_string(n)), "");
    WriteBytes(file, "precious but damaged");
    log::Capture capture;
    SettingsStore store(file);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("could not be moved aside")) << capture.Lines()[0].text;
    EXPECT_TRUE(capture.Contains(file.string()));
    // Three changes that would normally each cause a save; the file must stay as it was after all
    // of them.
    store.SetInt("CurrentLevel", 4);
    store.DeleteAll();
    store.SetInt("Skip", 1);
    EXPECT_EQ(store.GetInt("Skip"), 1) << "still works in memory";
    EXPECT_EQ(ReadBytes(file), "precious but damaged");
}

struct Blocked {
    const char* name;
    std::function<std::filesystem::path(const ScratchFolder&)> block;  // returns the store file
    std::function<void(const ScratchFolder&)> unblock;
};

void ExpectWriteFailureIsLoggedAndValuesStayInMemory(const Blocked& c) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const auto file = c.block(folder);
    log::Capture capture;
    SettingsStore store(file);
    store.SetInt("UnlockedLevels", 5);
    EXPECT_EQ(store.GetInt("UnlockedLevels"), 5);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Error);
    EXPECT_TRUE(capture.Contains("cannot save " + file.string())) << capture.Lines()[0].text;
    store.SetInt("UnlockedLevels", 5);  // unchanged, but the disk is behind: retried
    EXPECT_EQ(capture.Lines().size(), 2u);

    // Once the disk works again the next write brings every value back to it.
    c.unblock(folder);
    store.SetInt("Skip", 1);
    EXPECT_EQ(capture.Lines().size(), 2u);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("UnlockedLevels"), 5);
    EXPECT_EQ(reopened.GetInt("Skip"), 1);
}

TEST(SettingsStore, WriteFailureIsLoggedAndValuesStayInMemory) {
    ExpectWriteFailureIsLoggedAndValuesStayInMemory(
        {"folder path is a file",
         [](const ScratchFolder& f) {
             WriteBytes(f / "data", "a file where the folder should be");
             return f.Path() / "data" / "settings.txt";
         },
         [](const ScratchFolder& f) { std::filesystem::remove(f / "data"); }});
}

TEST(SettingsStore, WriteFailureInAReadOnlyFolderIsLoggedAndValuesStayInMemory) {
    // Root writes into read-only folders, so there the failure cannot be made.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not apply";
    ExpectWriteFailureIsLoggedAndValuesStayInMemory(
        {"read-only folder",
         [](const ScratchFolder& f) {
             std::filesystem::create_directory(f / "data");
             std::filesystem::permissions(f / "data", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
             return f.Path() / "data" / "settings.txt";
         },
         [](const ScratchFolder& f) {
             std::filesystem::permissions(f / "data", std::filesystem::perms::owner_all);
         }});
}

// Sets or unsets environment variables for one scope.
class EnvOverride {
  public:
    // Remembers the old value before changing it. An empty optional removes the variable, while an
    // empty string sets it to an empty value; the path test needs both.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        // A variable that was not set before is removed again, so later tests do not see it as
        // present but empty.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

  private:
    // Keeps the pointer and not a copy, so the name must outlive this object; the callers pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStore, DefaultPathFollowsTheEnvironment) {
    using Env = std::optional<std::string>;
    struct Case {
        Env store, xdg, home;
        std::string expected;
    };
    // The cases fix the order of choice. STEELSTRIDE_STORE is used as the complete file path, then
    // XDG_DATA_HOME as a base folder, then .local/share under HOME. An empty value counts as not
    // set, and a relative XDG_DATA_HOME is passed over: "relative/data" leads to the folder under
    // /home/p.
    const std::vector<Case> cases = {
        {"/tmp/custom.txt", "/data", "/home/p", "/tmp/custom.txt"},
        {"", "/data", "/home/p", "/data/steelstride/settings.txt"},
        {std::nullopt, "/data", "/home/p", "/data/steelstride/settings.txt"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/steelstride/settings.txt"},
        {std::nullopt, "relative/data", "/home/p", "/home/p/.local/share/steelstride/settings.txt"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/steelstride/settings.txt"},
    };
    for (const Case& c : cases) {
        // The three overrides last for one pass of the loop and are undone at its end, so no case
        // sees the variables of the one before.
        EnvOverride store("STEELSTRIDE_STORE", c.store);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultPath().string(), c.expected);
    }
}

}  // namespace
}  // namespace ss
