#pragma once
// Times one engine frame per benchmark iteration and reports the heap
// allocations per frame as the counter "allocs_per_frame". Needs
// alloc_counter.h included once in the program.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "engine/scene/engine.h"

namespace ss::bench {

inline void TimeFrames(benchmark::State& state, Engine& engine, double frameSeconds) {
    const long long before = Allocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Frame(frameSeconds);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(frames);
}

}  // namespace ss::bench
