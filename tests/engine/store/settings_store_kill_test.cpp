// A real writer process is killed with SIGKILL at many moments; every time, the
// file must read back whole and equal to the values after some completed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <new>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/store_test_support.h"

namespace ss {
namespace {

using settings_format::Values;

// The writer's progress, in memory shared with the parent: `started` is raised
// before an operation, `done` after it returns.
struct Progress {
    std::atomic<int64_t> started;
    std::atomic<int64_t> done;
};

// Operation n of round r. Every value differs from the last one in its slot, so
// each operation is a real change that must reach the disk.
void Apply(int round, int64_t n, Values* model, SettingsStore* store) {
    if (n % 13 == 0) {
        if (model) model->clear();
        if (store) store->DeleteAll();
        return;
    }
    const std::string key = "slot" + std::to_string(n % 4);
    int32_t value = static_cast<int32_t>(round * 100000 + n);
    if (n % 2) value = -value;
    if (n % 29 == 0)
        value = n % 3 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    if (model) (*model)[key] = value;
    if (store) store->SetInt(key, value);
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, Progress* progress) {
    // Never outlive the test if it dies first.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SettingsStore store(file);
    for (int64_t n = 1; n < 1'000'000; ++n) {
        progress->started.store(n);
        Apply(round, n, nullptr, &store);
        progress->done.store(n);
    }
    ::_exit(0);
}

Values StateAfter(const Values& start, int round, int64_t operations) {
    Values model = start;
    for (int64_t n = 1; n <= operations; ++n) Apply(round, n, &model, nullptr);
    return model;
}

TEST(SettingsStoreKill, KilledWriterLeavesOldOrNewValuesWhole) {
    store_test::ScratchFolder folder;
    const auto file = folder / "settings.txt";
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress{};

    std::mt19937 random(20240611);
    // Each round waits for the writer to begin operation `target` (0: do not
    // wait, so some kills land while it loads), then a little longer, so the
    // kills spread over loading, writing, syncing and renaming whatever the
    // machine's speed.
    std::uniform_int_distribution<int> target_operation(0, 12);
    std::uniform_int_distribution<int> delay_us(0, 1500);
    constexpr int kRounds = 300;
    Values expected;  // what the file held when the round began
    int kills_inside_a_write = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        progress->started.store(0);
        progress->done.store(0);
        const int target = target_operation(random);
        const int delay = delay_us(random);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(file, round, progress);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (progress->started.load() < target && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        EXPECT_GE(progress->started.load(), target) << "the writer made no progress";
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const int64_t done = progress->done.load();
        const int64_t started = progress->started.load();
        if (started != done) ++kills_inside_a_write;

        Values on_disk;
        const auto bytes = store_test::ReadBytes(file);
        if (bytes) {
            std::string error;
            ASSERT_TRUE(settings_format::Decode(*bytes, on_disk, error)) << error;
        }
        // Every completed write is on disk; the one cut short may or may not be.
        const Values after_done = StateAfter(expected, round, done);
        if (on_disk == after_done) {
            expected = after_done;
        } else {
            ASSERT_NE(started, done) << "a completed write is missing";
            const Values after_started = StateAfter(expected, round, started);
            ASSERT_EQ(on_disk, after_started) << "file matches no completed write";
            expected = after_started;
        }
    }
    ::munmap(shared, sizeof(Progress));

    // The test is only worth something if kills landed inside writes.
    EXPECT_GT(kills_inside_a_write, 0);
    std::cout << "[          ] " << kills_inside_a_write << " of " << kRounds
              << " kills landed inside an operation\n";

    log::Capture capture;
    SettingsStore survivor(file);
    EXPECT_TRUE(capture.Lines().empty());
    for (const auto& [key, value] : expected) EXPECT_EQ(survivor.GetInt(key), value) << key;
    for (const std::string& name : folder.Names())
        EXPECT_EQ(name, "settings.txt") << "only the store file remains after loading";
}

}  // namespace
}  // namespace ss
