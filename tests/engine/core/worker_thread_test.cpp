// Background work is joined before anything it writes into can go: a worker
// that outlived its owner would write into freed memory.
#include "engine/core/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ss {
namespace {

// Work that finishes only after a while, so a missing join shows.
auto SlowWrite(std::vector<int>& into, int value) {
    return [&into, value] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        into.push_back(value);
    };
}

TEST(WorkerThread, EveryWayOfEndingWaitsForTheWork) {
    {
        std::vector<int> written;
        { WorkerThread worker(SlowWrite(written, 1)); }
        EXPECT_EQ(written, std::vector<int>{1}) << "destroyed";
    }
    {
        std::vector<int> written;
        WorkerThread worker(SlowWrite(written, 1));
        worker.Join();
        EXPECT_EQ(written, std::vector<int>{1}) << "joined";
        worker.Join();  // again: nothing left to wait for
    }
    {
        // A worker given new work first waits for its old work.
        std::vector<int> first, second;
        WorkerThread worker(SlowWrite(first, 1));
        worker = WorkerThread(SlowWrite(second, 2));
        EXPECT_EQ(first, std::vector<int>{1}) << "replaced";
        worker.Join();
        EXPECT_EQ(second, std::vector<int>{2});
    }
    {
        // Moved into a pool, as the navmesh baker keeps its workers.
        std::atomic<int> done{0};
        {
            std::vector<WorkerThread> pool;
            pool.reserve(4);
            for (int i = 0; i < 4; ++i)
                pool.emplace_back([&done] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    ++done;
                });
        }
        EXPECT_EQ(done.load(), 4) << "a pool that goes";
    }
    WorkerThread idle;
    idle.Join();  // one never given work ends at once
}

}  // namespace
}  // namespace ss
