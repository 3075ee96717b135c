// Hours of play in one process: a thousand levels back to back (wins, every kind of loss, restarts,
// level changes, delivered configurations swapped) leave no more live objects, pooled elements or
// heap in use than the first lap did.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tools/Soak.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using Result = Scenes::LevelOutcome::Result;

TEST(Soak, AThousandLevelsLeaveNothingBehindAfterTheFirstLap) {
    engine::Runtime rt(1);
    Tools::Soak soak;
    ASSERT_TRUE(soak.Boot()) << soak.Error();
    // The sanitizers make play several times slower: a quarter of the run there, heap not measured
    // (their allocator keeps freed blocks in quarantine).
    const int levels = kSanitized ? 250 : 1000;
    soak.PlayLap();
    const Tools::SoakFigures first = soak.Measure();
    Tools::SoakFigures last = first;
    std::size_t heapHigh = first.HeapInUse;
    while (soak.LevelsPlayed() < levels) {
        soak.PlayLap();
        last = soak.Measure();
        EXPECT_LE(last.LiveObjects, first.LiveObjects) << "after " << last.Levels << " levels";
        EXPECT_LE(last.PoolElements, first.PoolElements) << "after " << last.Levels << " levels";
        EXPECT_LE(last.Pools, first.Pools) << "after " << last.Levels << " levels";
        heapHigh = std::max(heapHigh, last.HeapInUse);
        if (testing::Test::HasFailure()) break;
    }
    if (!kSanitized) {
        // The allocator's own bookkeeping wobbles by a few blocks; a leak of one small object a level
        // would add far more over the run.
        EXPECT_LE(heapHigh, first.HeapInUse + 64 * 1024)
            << "heap in use grew from " << first.HeapInUse << " to " << heapHigh << " bytes";
    }
    const auto& results = soak.Results();
    for (Result r : {Result::Won, Result::MissedPass, Result::MissedScore, Result::OutOfTime})
        EXPECT_GT(results.count(r) ? results.at(r) : 0, 0) << Scenes::ToString(r) << " never happened";
    EXPECT_GT(soak.Restarts(), 0);
    EXPECT_GT(soak.BundleSwaps(), 1);
    RecordProperty("levels", last.Levels);
    RecordProperty("live_objects", static_cast<int>(last.LiveObjects));
    RecordProperty("heap_in_use", static_cast<int>(last.HeapInUse));
}

}  // namespace
