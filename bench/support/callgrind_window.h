#pragma once
// Marks a benchmark's timed loop for callgrind, so that instruction counts
// cover the steady frames alone, not the level load and warm-up before them:
// run under `valgrind --tool=callgrind`, each call of the loop leaves a dump
// named after the benchmark with just its iterations in it. Outside
// valgrind, or where its headers are missing, both calls do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SS_CALLGRIND_AVAILABLE 1
#endif

namespace ss::bench {

inline void CallgrindWindowOpen() {
#ifdef SS_CALLGRIND_AVAILABLE
    CALLGRIND_ZERO_STATS;
#endif
}

inline void CallgrindWindowClose(const char* name) {
#ifdef SS_CALLGRIND_AVAILABLE
    CALLGRIND_DUMP_STATS_AT(name);
#else
    (void)name;
#endif
}

}  // namespace ss::bench
