#pragma once
// Work that runs beside the main thread: a content read, a navigation bake.
// The thread is joined when the worker goes, so no work outlives what it
// writes into.
//
// Where the build has no threads (the web build runs on the browser's one
// thread), the work runs to its end inside the constructor: callers that
// poll a done flag then find it set at once, and nothing else changes.
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define STEELSTRIDE_NO_THREADS 1
#else
#include <thread>
#endif

namespace ss {

class WorkerThread {
  public:
    WorkerThread() = default;
    template <class Work>
    explicit WorkerThread(Work&& work) {
#ifdef STEELSTRIDE_NO_THREADS
        std::forward<Work>(work)();
#else
        thread_ = std::thread(std::forward<Work>(work));
#endif
    }
    ~WorkerThread() {
        Join();
    }
    WorkerThread(WorkerThread&& other) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept {
        if (this != &other) {
            Join();
#ifndef STEELSTRIDE_NO_THREADS
            thread_ = std::move(other.thread_);
#endif
        }
        return *this;
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits for the work to end; at once when it has (or never started).
    void Join() {
#ifndef STEELSTRIDE_NO_THREADS
        if (thread_.joinable()) thread_.join();
#endif
    }

    // Threads the machine can run at once: 1 where there are no threads.
    static unsigned HardwareThreads() {
#ifdef STEELSTRIDE_NO_THREADS
        return 1;
#else
        const unsigned n = std::thread::hardware_concurrency();
        return n > 0 ? n : 1;
#endif
    }

  private:
#ifndef STEELSTRIDE_NO_THREADS
    std::thread thread_;
#endif
};

}  // namespace ss
