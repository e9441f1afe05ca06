/*
 * Checks that a log capture keeps levels and that a nested one takes lines away from the outer
 * until it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace ss {
namespace {

TEST(Log, CaptureRecordsLevelsAndNests) {
    log::Capture outer;
    log::Info("first");
    {
        log::Capture inner;
        log::Error("Async not loaded!");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, log::Level::Error);
    }
    log::Info("second");
    EXPECT_EQ(outer.Lines().size(), 2u);
    EXPECT_TRUE(outer.Contains("sec"));
    EXPECT_FALSE(outer.Contains("Async"));
    // "first" and "second" hold one "s" each.
    EXPECT_EQ(outer.Count("s"), 2u);
}

}  // namespace
}  // namespace ss
