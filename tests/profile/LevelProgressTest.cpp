/*
 * Plays levels through PlayerProfile::CompleteLevel and checks what a win, a replay or a loss does
 * to stars, points, coins, streaks and the unlocked level. Win and Lose wrap that call and hand
 * back its two output flags, while V reads the stored totals. The fixture boots a new game for
 * each test and records the star gains announced along the way. Levels are numbered from zero, so
 * a first win on level 0 moves CurrentLevel to 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "profile/PlayerProfile.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using Integration::TrackingLevelCompletedReason;
using profiletest::Boot;
using profiletest::DataDir;

namespace {

struct Result {
    bool isGlobalRecord = false;
    bool isEarlierMaxStars = false;
};

Result Win(int64_t level, int64_t points, int64_t stars, int64_t reward) {
    Result r;
    PlayerProfile::CompleteLevel(true, level, 30, points, stars, reward, 0, TrackingLevelCompletedReason::Won,
                                 r.isGlobalRecord, r.isEarlierMaxStars);
    return r;
}

// Passes 300 points and 2 stars although the level is lost, so the tests can show that a loss
// discards them.
Result Lose(int64_t level) {
    Result r;
    PlayerProfile::CompleteLevel(false, level, 60, 300, 2, 0, 0, TrackingLevelCompletedReason::OutOfTime,
                                 r.isGlobalRecord, r.isEarlierMaxStars);
    return r;
}

int64_t V(const char* key) {
    return PlayerProfile::GetLongValue(key);
}

class LevelProgress : public testing::Test {
protected:
    DataDir dir;
    Boot boot;
    std::vector<int64_t> starGains;
    // Declared last and so destroyed first: the callback writes to starGains through this and must
    // not outlive it.
    SignalsFramework::Subscription s =
        PlayerProfile::StarsIncremented().Subscribe([this](const int64_t& g) { starGains.push_back(g); });
};

}  // namespace

TEST_F(LevelProgress, AFirstFiveStarWinPaysUnlocksAndRecords) {
    const Result r = Win(0, 1200, 5, 50);
    EXPECT_EQ(V("games_won"), 1);
    EXPECT_EQ(V("games_won_streak"), 1);
    EXPECT_EQ(V("spl_0"), 5);
    EXPECT_EQ(V("Stars"), 5);
    EXPECT_EQ(starGains, std::vector<int64_t>{5});
    EXPECT_EQ(V("SoftCurrency"), 50);
    EXPECT_EQ(V("CurrentLevel"), 1);
    EXPECT_EQ(V("lsc_0"), 1200);
    EXPECT_EQ(V("lscw_0"), 0) << "server-only: the backend keeps it";
    EXPECT_EQ(V("Points"), 1200);
    EXPECT_TRUE(r.isGlobalRecord);
    EXPECT_FALSE(r.isEarlierMaxStars);
}

TEST_F(LevelProgress, AReplayAddsOnlyImprovements) {
    Win(0, 1200, 5, 50);
    // 1000 points do not beat the stored 1200, so there is no record, and the five stars were
    // already held before this play.
    const Result r = Win(0, 1000, 5, 50);
    EXPECT_EQ(V("spl_0"), 5);
    EXPECT_EQ(V("Stars"), 5);
    EXPECT_EQ(V("SoftCurrency"), 50);
    EXPECT_EQ(V("CurrentLevel"), 1);
    EXPECT_EQ(V("Points"), 1200);
    EXPECT_FALSE(r.isGlobalRecord);
    EXPECT_TRUE(r.isEarlierMaxStars);
    EXPECT_EQ(V("games_won_streak"), 2);
    // Raises the level's best by 300. Points goes from 1200 to 1500; adding whole scores would
    // give more.
    Win(0, 1500, 5, 50);
    EXPECT_EQ(V("Points"), 1500) << "the sum of each level's best score";
}

TEST_F(LevelProgress, TheRewardComesWithTheFirstFiveStarWin) {
    // Four stars unlock the next level but pay nothing. The second win pays the 50 and announces a
    // gain of 5 - 4 = 1 star.
    Win(0, 100, 4, 50);
    EXPECT_EQ(V("SoftCurrency"), 0);
    EXPECT_EQ(V("CurrentLevel"), 1);
    Win(0, 100, 5, 50);
    EXPECT_EQ(V("SoftCurrency"), 50);
    EXPECT_EQ(V("Stars"), 5);
    EXPECT_EQ(starGains, (std::vector<int64_t>{4, 1}));
}

TEST_F(LevelProgress, ALossTouchesOnlyTheStreaks) {
    // Gives the streak, the stars and the unlocked level values other than zero, so the loss has
    // something to reset or spare.
    Win(0, 100, 3, 50);
    const Result r = Lose(1);
    EXPECT_EQ(V("games_won_streak"), 0);
    EXPECT_EQ(V("games_lost_streak"), 1);
    EXPECT_EQ(V("spl_1"), 0);
    EXPECT_EQ(V("lsc_1"), 0);
    EXPECT_EQ(V("CurrentLevel"), 1);
    EXPECT_EQ(V("Stars"), 3);
    EXPECT_FALSE(r.isGlobalRecord);
}

TEST_F(LevelProgress, AWinBelowTheUnlockedLevelUnlocksNothing) {
    PlayerProfile::SetLongValue("CurrentLevel", 5, true);
    Win(2, 100, 1, 0);
    EXPECT_EQ(V("CurrentLevel"), 5);
}

TEST_F(LevelProgress, ALevelWithoutKeysChangesNoTotals) {
    engine::CapturingLogSink log;
    // A new profile has keys for levels 0 to 99, so 100 is the first index past the end.
    for (int64_t level : {-999, 100, 5000}) {
        const Result r = Win(level, 999, 5, 50);
        EXPECT_FALSE(r.isGlobalRecord) << level;
    }
    EXPECT_EQ(V("Stars"), 0);
    EXPECT_EQ(V("Points"), 0);
    EXPECT_EQ(V("SoftCurrency"), 0);
    EXPECT_EQ(V("games_won"), 3) << "the counters still count the plays";
    EXPECT_TRUE(log.Contains("has no progress keys"));
}

TEST_F(LevelProgress, TriesCountEveryStartAndContinue) {
    PlayerProfile::StartLevel(3, 0, 0);
    PlayerProfile::StartLevel(3, 100, 0);
    EXPECT_EQ(V("ltc_3"), 2);
}

TEST_F(LevelProgress, ALargerConfigurationAddsKeysAndASmallerOneOnlyReconciles) {
    PlayerProfile::SetLevelCount(120);
    EXPECT_EQ(PlayerProfile::GetMaxLevel(), 120);
    EXPECT_NE(boot.Data().FindAny("spl_119"), nullptr);
    // Counted after the growth to 120, so that the later call with 80 can be shown to add and
    // remove nothing.
    const size_t keys = boot.Data().KeyCount();
    // The property holds 7 while the buffer is then set to 0; finding 7 there again shows the push
    // took place.
    PlayerProfile::SetLongValue("Stars", 7);
    boot.sync->LongBuffer().SetValue("Stars", 0, false);  // the buffer forgot it
    PlayerProfile::SetLevelCount(80);
    EXPECT_EQ(PlayerProfile::GetMaxLevel(), 120);
    EXPECT_EQ(boot.Data().KeyCount(), keys);
    EXPECT_EQ(boot.sync->LongBuffer().Find("Stars")->v, 7) << "every property pushed its value again";
    EXPECT_EQ(PlayerProfile::GetBestPointResultFor(3), 0);
}
