// The testers' debug actions, each called as the panel would.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "profile/PlayerProfile.h"
#include "services/debug/DebugOptions.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using Integration::DebugOptions;

namespace {

// Fixture that boots a fresh game for each test and calls the actions on the shared DebugOptions
// instance. Members are built in the order declared, so the data directory exists before the game
// boots and outlives it on the way down.
struct Debug : testing::Test {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    DebugOptions& d = DebugOptions::Current();
    void SetUp() override { PlayerProfile::SetLevelCount(3); }
    static std::int64_t V(const std::string& key) { return PlayerProfile::GetLongValue(key); }
};

TEST_F(Debug, TheLevelAndCurrencyActions) {
    d.UnlockAllLevels();
    EXPECT_EQ(V("CurrentLevel"), 100000);
    d.LockAllLevels();
    EXPECT_EQ(V("CurrentLevel"), 0);
    d.UnlockNextLevel();
    EXPECT_EQ(V("CurrentLevel"), 1);
    // One more level from here would overflow a signed 64-bit integer, so the action has to leave
    // the maximum in place.
    PlayerProfile::SetLongValue("CurrentLevel", std::numeric_limits<std::int64_t>::max(), true);
    d.UnlockNextLevel();
    EXPECT_EQ(V("CurrentLevel"), std::numeric_limits<std::int64_t>::max()) << "no overflow";

    // The difference is measured from the present balance: 1000 + 10000 + 100000 = 111000.
    const std::int64_t start = V("SoftCurrency");
    d.AddSoftCurrency1K();
    d.AddSoftCurrency10K();
    d.AddSoftCurrency100K();
    EXPECT_EQ(V("SoftCurrency"), start + 111000);
    d.SetSoftCurrencyToZero();
    EXPECT_EQ(V("SoftCurrency"), 0);
}

TEST_F(Debug, ResettingStarsAndPointsKeepsTheStarTotal) {
    bool record = false, maxStars = false;
    PlayerProfile::CompleteLevel(true, 0, 10, 800, 3, 20, 0, Integration::TrackingLevelCompletedReason::Won,
                                 record, maxStars);
    PlayerProfile::CompleteLevel(true, 1, 10, 500, 2, 20, 0, Integration::TrackingLevelCompletedReason::Won,
                                 record, maxStars);
    const std::int64_t stars = V("Stars");
    // Stops here if the wins were not recorded, since the zeros expected after the reset would
    // then prove nothing.
    ASSERT_EQ(V("spl_0"), 3);
    d.ResetAllStars();
    EXPECT_EQ(V("spl_0"), 0);
    EXPECT_EQ(V("spl_1"), 0);
    EXPECT_EQ(V("Stars"), stars) << "the total is not recounted";
    d.ResetAllPoints();
    EXPECT_EQ(V("Points"), 0);
    EXPECT_EQ(V("lsc_0"), 0);
    EXPECT_EQ(V("lsc_1"), 0);
}

TEST_F(Debug, DeleteAllDataClearsTheProfile) {
    PlayerProfile::AddValue("SoftCurrency", 5000);
    PlayerProfile::SetStringValue("TeamName", "Rovers", true);
    d.DeleteAllData();
    EXPECT_EQ(V("SoftCurrency"), 0);
}

TEST_F(Debug, EveryActionIsListedAndRunsWithoutALevel) {
    std::set<std::string> names;
    int changed = 0;
    // Declared after the counter it captures by reference, so it is destroyed before the counter.
    engine::ScopedConnection c = d.PropertyChanged.Add([&](const std::string&) { ++changed; });
    engine::CapturingLogSink log;
    for (const auto& a : DebugOptions::Actions()) {
        names.insert(a.Name);
        // The name is inserted before this skip, so the deletion is counted among the 14 names but
        // not among the runs.
        if (a.Name == "Delete all data") continue;
        d.Invoke(a);  // SetFiveStars with no level running, login and sign-out: no crash
    }
    EXPECT_EQ(names.size(), 14u);
    // One notification for each action run: 14 names less the deletion gives 13.
    EXPECT_EQ(changed, 13);
    EXPECT_TRUE(log.Contains("Clear cache result: true"));
}

}  // namespace
