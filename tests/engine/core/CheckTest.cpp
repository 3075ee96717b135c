/*
 * Checks that the PD_CHECK macros leave the function early on a false condition, and that the
 * failure is logged as an error only where PD_DEBUG_CHECKS is defined.
 */
#include "engine/core/Check.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

int Wired(const int* part) {
    PD_CHECK_OR_RETURN_VALUE(part != nullptr, -1);
    return *part;
}

void Count(const int* part, int& calls) {
    PD_CHECK_OR_RETURN(part);
    ++calls;
}

}  // namespace

TEST(CheckTest, AFailedCheckReturnsAndNamesTheConditionWhereChecksAreOn) {
    engine::CapturingLogSink log;
    const int part = 7;
    int calls = 0;
    EXPECT_EQ(Wired(&part), 7);
    Count(&part, calls);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // The early return happens in both builds: without it Wired would dereference null, and calls
    // would reach 2.
    EXPECT_EQ(Wired(nullptr), -1);
    Count(nullptr, calls);
    EXPECT_EQ(calls, 1);
#ifdef PD_DEBUG_CHECKS
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Check failed: part != nullptr in Wired (tests/engine/core/CheckTest.cpp:"));
    EXPECT_TRUE(log.Contains("Check failed: part in Count"));
#else
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
#endif
}
