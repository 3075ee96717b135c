// What the profile tells the platform services: a finished level is tracked and counts towards the
// rate-us prompt, and a purchase is granted even when the store handed it over before the profile
// was listening.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/FakeStore.h"
#include "services/IAPManager.h"
#include "services/Prefs.h"
#include "services/RateUsManager.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using Integration::Analytics;
using Integration::TrackingLevelCompletedReason;
using Purchasing::FakeStore;
using Purchasing::IAPManager;

namespace {

// The fixed arguments 12, 450 and 2 reappear in the event as time_left, points and position, and
// the 40 given for a win as reward_sc. The two result flags are required by the call and then
// dropped.
void Finish(bool won, int64_t level, TrackingLevelCompletedReason reason) {
    bool record = false, maxStars = false;
    PlayerProfile::CompleteLevel(won, level, 12, 450, 3, won ? 40 : 0, 2, reason, record, maxStars);
}

// A missing key and a value of another type both give "?", so a wrong event fails a comparison
// instead of dereferencing null or throwing.
std::string Text(const Integration::AnalyticsEvent& e, const char* key) {
    const auto* v = e.Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "?";
}
// Works like Text, with -999 as the fallback because no expectation in the tests uses that number.
std::int64_t Number(const Integration::AnalyticsEvent& e, const char* key) {
    const auto* v = e.Find(key);
    return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : -999;
}

TEST(ProfileServices, EveryFinishedLevelIsTrackedAndWinsCountForRateUs) {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    // Switched on before the first level ends, because the checks below read the recorded list.
    Analytics::KeepRecorded();
    PlayerProfile::SetLevelCount(5);
    PlayerProfile::StartLevel(1, 0, 0);
    // Level 1 is started twice and finished twice. The first finish already reports total_attempts
    // 2, which shows that attempts are counted at the start of a level and not at its end.
    PlayerProfile::StartLevel(1, 0, 0);
    Finish(false, 1, TrackingLevelCompletedReason::MissedPass);
    Finish(true, 1, TrackingLevelCompletedReason::Won);
    Finish(false, 2, TrackingLevelCompletedReason::OutOfTime);

    const auto& events = Analytics::Recorded();
    // Two starts and three finishes leave three events, so starting a level records nothing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Name, "level_end");
    EXPECT_EQ(Text(events[0], "level_completed_reason"), "missed_pass_");
    EXPECT_EQ(Number(events[0], "total_attempts"), 2);
    EXPECT_EQ(Number(events[0], "time_left"), 12);
    EXPECT_EQ(Number(events[0], "points"), 450);
    EXPECT_EQ(Number(events[0], "position"), 2);
    EXPECT_EQ(Text(events[1], "level_completed_reason"), "won");
    EXPECT_EQ(Number(events[1], "reward_sc"), 40);
    // Compares the text itself, which fixes the order of the members as well as their values.
    EXPECT_EQ(events[1].ToJson(),
              R"({"event":"level_end","level_number":1,"total_attempts":2,"currency_spent":0,"is_won":true,)"
              R"("reward_sc":40,"position":2,"points":450,"time_left":12,"level_completed_reason":"won"})");
    EXPECT_EQ(Text(events[2], "level_completed_reason"), "out_of_time");

    EXPECT_EQ(Integration::RateUsManager::TotalLevelCompleted(), 1) << "only won levels count";
    // From here on the prompt is declined: the next win must leave the count at 1, and the choice
    // must be in the preferences store.
    Integration::RateUsManager::OnDontShow();
    Finish(true, 2, TrackingLevelCompletedReason::Won);
    EXPECT_EQ(Integration::RateUsManager::TotalLevelCompleted(), 1) << "not asked again: no more counting";
    EXPECT_EQ(Integration::Prefs::Store().GetInt("dontShowKey"), 1);
}

TEST(ProfileServices, APurchaseHandedOverBeforeTheProfileListensIsGrantedOnce) {
    profiletest::DataDir dir;
    // The components exist but neither phase has run, so a purchase that arrives now finds no
    // profile to grant it.
    profiletest::Boot boot(/*start=*/false);
    Analytics::KeepRecorded();
    auto store = std::make_shared<FakeStore>();
    store->AddProduct(IAPManager::kNoAdsProductId, {1.99, "USD", "$1.99"});
    // Paid in an earlier run and never confirmed: the store replays it as it starts.
    store->SetOutcome(FakeStore::Outcome::Late);
    store->Start();
    // With the Late outcome the request and the delivery are separate steps, and both happen
    // before the profile starts. The purchase must then wait in the pending list, unconfirmed.
    IAPManager::PurchaseRequested().Fire(IAPManager::kNoAdsProductId);
    store->DeliverLate();
    EXPECT_EQ(IAPManager::PendingPurchases().size(), 1u) << "nobody could grant it yet";
    EXPECT_TRUE(store->Confirmed().empty()) << "not confirmed before it is granted";

    PlayerProfile::InitPhaseOne();
    // The two phases are enough to settle the waiting purchase; the failed login that Boot::Start
    // would add is not needed. Granting, emptying the pending list and confirming to the store
    // must all have happened when this returns.
    PlayerProfile::InitPhaseTwo();
    EXPECT_TRUE(PlayerProfile::GetBoolValue("noAds"));
    // Remembered as the baseline for the second purchase below, so the test does not depend on the
    // size of the reward.
    const int64_t coins = PlayerProfile::GetLongValue("SoftCurrency");
    EXPECT_GT(coins, 0) << "the no-ads reward";
    EXPECT_TRUE(IAPManager::PendingPurchases().empty());
    ASSERT_EQ(store->Confirmed().size(), 1u);
    EXPECT_TRUE(store->Unconfirmed().empty());
    // Asked for in this run, so it is tracked.
    ASSERT_FALSE(Analytics::Recorded().empty());
    EXPECT_EQ(Analytics::Recorded().back().Name, "purchase");

    // Bought again (a second device, say): granted once only.
    store->SetOutcome(FakeStore::Outcome::Succeed);
    IAPManager::PurchaseRequested().Fire(IAPManager::kNoAdsProductId);
    // An equal balance is the proof here: a second grant would have added the reward again.
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), coins);
}

}  // namespace
