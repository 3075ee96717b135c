// Tracking strings, the analytics sink, purchases through the fake store, device identity and the
// rate-us counter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/Analytics.h"
#include "services/DeviceInfo.h"
#include "services/FakeStore.h"
#include "services/IAPManager.h"
#include "services/Prefs.h"
#include "services/RateUsManager.h"
#include "services/Tracking.h"

using namespace Integration;
using Purchasing::FakeStore;
using Purchasing::IAPManager;

namespace {

// Takes raw integers and casts them to E, so a table can also hold numbers outside the known
// values, such as 99, and check the fallback. E has to be named at the call, since it cannot be
// deduced from the table.
template <class E>
void ExpectStrings(const std::vector<std::pair<int, std::string_view>>& table) {
    for (const auto& [value, text] : table) {
        const std::string_view got = TrackingExt::CachedString(static_cast<E>(value));
        EXPECT_EQ(got, text) << value;
        // Compares the addresses behind two views, not their text. Equal pointers mean that both
        // calls return the same storage, so a view is not tied to a string built for one call.
        EXPECT_EQ(got.data(), TrackingExt::CachedString(static_cast<E>(value)).data()) << "a shared constant";
    }
}

TEST(Tracking, EveryValueHasItsStringAndTheRestTheDefault) {
    ExpectStrings<TrackingErrorType>({{0, "unknown"},
                                      {1, "no_internet"},
                                      {2, "server_issue"},
                                      {3, "disconnected_from_game"},
                                      {99, "unknown"}});
    ExpectStrings<TrackingPlacement>({{1, "menu_screen"},
                                      {2, "game_screen"},
                                      {3, "daily_bonus"},
                                      {4, "user_profile"},
                                      {5, "loading_screen"},
                                      {0, "unknown"}});
    ExpectStrings<DailyBonusPlacement>({{1, "menu_screen"}, {2, "unknown"}});
    // The numbers are not contiguous: 2 and 9 lie between known popups and still give "unknown",
    // as does 15 past the end. Renumbering the enum to close the gaps would shift the strings
    // after them.
    ExpectStrings<TrackingPopupName>({{1, "daily_bonus"},
                                      {2, "unknown"},
                                      {3, "weekly_league_complete"},
                                      {4, "level_complete"},
                                      {5, "purchase_lives"},
                                      {6, "rate_us"},
                                      {7, "training_reward"},
                                      {8, "virality_reward"},
                                      {9, "unknown"},
                                      {10, "interstitial_banner"},
                                      {11, "continue_time"},
                                      {12, "continue_miss"},
                                      {13, "settings"},
                                      {14, "leaderboard"},
                                      {15, "unknown"}});
    ExpectStrings<TrackingPopupPlacement>(
        {{1, "menu_screen"}, {2, "game_screen"}, {3, "training_game_screen"}, {0, "unknown"}});
    // Gaps at 4, 10, 11 and 20 give the fallback, and so does -1, which checks that a negative
    // value is handled like any other unknown one.
    ExpectStrings<TrackingPopupAction>({{1, "spin"},
                                        {2, "close"},
                                        {3, "continue"},
                                        {4, "unknown"},
                                        {5, "store_page_open"},
                                        {6, "purchase"},
                                        {7, "cross_promo_click"},
                                        {8, "share"},
                                        {9, "home"},
                                        {10, "unknown"},
                                        {11, "unknown"},
                                        {12, "watch_ads"},
                                        {13, "achievements"},
                                        {14, "log_in"},
                                        {15, "log_out"},
                                        {16, "rate_us"},
                                        {17, "sound"},
                                        {18, "all_time"},
                                        {19, "weekly"},
                                        {20, "unknown"},
                                        {21, "rated"},
                                        {22, "no_thanks"},
                                        {23, "remind_later"},
                                        {-1, "unknown"}});
    ExpectStrings<TrackingLoginPlacement>(
        {{1, "loading_screen"}, {2, "menu_fb_option"}, {3, "settings"}, {4, "unknown"}});
    // Here the fallback is a real state: 5 is outside the known values and gives the same
    // "not_authorized" as 0, not "unknown".
    ExpectStrings<TrackingLoginType>({{0, "not_authorized"},
                                      {1, "play_games"},
                                      {2, "game_center"},
                                      {3, "fb_connected"},
                                      {4, "editor_device"},
                                      {5, "not_authorized"}});
    ExpectStrings<TrackingHomePlacement>({{1, "in_level"}, {2, "level_completed"}, {0, ""}});
    ExpectStrings<TrackingShareType>({{1, "native"}, {2, "facebook"}, {3, "unknown"}});
    using CTA = TrackingLevelCompletedCTA;
    // These two enums have their own Ext classes, so ExpectStrings, which calls TrackingExt,
    // cannot check them and they are compared one by one.
    EXPECT_EQ(TrackingLevelCompletedCTAExt::CachedString(CTA::Home), "home");
    EXPECT_EQ(TrackingLevelCompletedCTAExt::CachedString(CTA::Retry), "play_again");
    EXPECT_EQ(TrackingLevelCompletedCTAExt::CachedString(CTA::NextLevel), "next_level");
    EXPECT_EQ(TrackingLevelCompletedCTAExt::CachedString(CTA::Unknown), "");
    using R = TrackingLevelCompletedReason;
    EXPECT_EQ(TrackingLevelCompletedReasonExt::CachedString(R::Won), "won");
    EXPECT_EQ(TrackingLevelCompletedReasonExt::CachedString(R::MissedPass), "missed_pass_");
    EXPECT_EQ(TrackingLevelCompletedReasonExt::CachedString(R::MissedScore), "missed_score");
    EXPECT_EQ(TrackingLevelCompletedReasonExt::CachedString(R::OutOfTime), "out_of_time");
    EXPECT_EQ(TrackingLevelCompletedReasonExt::CachedString(static_cast<R>(7)), "");
    EXPECT_EQ(TrackingExt::ToGender(true), "male");
    EXPECT_EQ(TrackingExt::ToGender(false), "female");
}

TEST(Analytics, RecordsEveryEventAndWritesJsonLines) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const auto file =
        std::filesystem::temp_directory_path() / ("pd_analytics_" + std::to_string(getpid()) + ".jsonl");
    // Process ids get reused, so a file left by an earlier run is removed before its lines could
    // be mistaken for this run's.
    std::filesystem::remove(file);
    ASSERT_TRUE(Analytics::WriteTo(file));
    // Both outputs are switched on before the first event: the file above and the in-memory list
    // here. Each must end up with the same eight events in call order, which is why the checks
    // below can use fixed indexes, such as 6 for the error.
    Analytics::KeepRecorded();
    Analytics::TrackPopup(
        {TrackingPopupName::Settings, TrackingPopupAction::Sound, TrackingPopupPlacement::MenuScreen});
    Analytics::TrackShare({TrackingShareType::Native, true});
    Analytics::TrackAchievement({"ach_1", "Team \"A\"\n\xff"});  // outside text stays on its line
    Analytics::TrackLogin({TrackingLoginPlacement::LoadingScreen, TrackingLoginType::NotAuthorized, false});
    Analytics::TrackHome(TrackingHomePlacement::InLevel, 3);
    Analytics::TrackLevelCompletedCTA(TrackingLevelCompletedCTA::Retry, 3);
    Analytics::TrackError(TrackingErrorType::NoInternet, TrackingPlacement::LoadingScreen);
    Analytics::TrackDailyBonus(DailyBonusPlacement::MenuScreen, 50);
    // An empty path is accepted and is passed before the file is read back. By then all eight
    // lines have to be complete on disk.
    ASSERT_TRUE(Analytics::WriteTo({}));
    ASSERT_EQ(Analytics::Recorded().size(), 8u);
    EXPECT_EQ(Analytics::Recorded()[0].ToJson(),
              R"({"event":"popup","name":"settings","action":"sound","placement":"menu_screen"})");

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], R"({"event":"share","type":"native","success":true})");
    // In a raw string \" and \n are two characters each, so this looks for the escaped forms. A
    // newline written as it is would have split the event and made nine lines out of eight.
    EXPECT_NE(lines[2].find(R"(Team \"A\"\n)"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[6], R"({"event":"error","type":"no_internet","placement":"loading_screen"})");
    std::filesystem::remove(file);

    std::string why;
    // A file that cannot be opened gives false and a reason, not an exception. The reason pointer
    // is optional; the calls above leave it out.
    EXPECT_FALSE(Analytics::WriteTo("/nonexistent-dir/x.jsonl", &why));
    EXPECT_FALSE(why.empty());
}

// Gives each test a fake store that knows one product but has not been started. A test decides by
// calling Start whether the manager has a store to work with, and reads the results from the two
// vectors.
struct Purchases : testing::Test {
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::vector<Purchasing::PurchaseSuccessData> successes;
    std::vector<std::string> failures;
    SignalsFramework::Subscription a, b;
    void SetUp() override {
        store->AddProduct(IAPManager::kNoAdsProductId, {1.99, "USD", "$1.99"});
        // Subscribed before a test can request anything and kept in members, so results are
        // gathered for the whole test, including those that arrive after Buy has returned.
        a = IAPManager::PurchaseSuccess().Subscribe([this](const auto& d) { successes.push_back(d); });
        b = IAPManager::PurchaseFailed().Subscribe([this](const std::string& id) { failures.push_back(id); });
    }
    // Fires the request signal instead of calling the manager, so a result arrives only through
    // the manager's own handling of that signal.
    void Buy() { IAPManager::PurchaseRequested().Fire(IAPManager::kNoAdsProductId); }
};

TEST_F(Purchases, WithoutAStoreNothingIsOfferedAndARequestFails) {
    engine::CapturingLogSink log;
    EXPECT_FALSE(IAPManager::GetProductMetadata(IAPManager::kNoAdsProductId));
    EXPECT_FALSE(IAPManager::IsInitialized());
    Buy();  // no controller: no crash
    // The failure carries the product id, so whoever asked gets an answer even when there is no
    // store.
    EXPECT_EQ(failures, std::vector<std::string>{IAPManager::kNoAdsProductId});
    EXPECT_TRUE(successes.empty());
    // With no store to answer, the request must not leave the restoring flag set. The same request
    // in the next test, after Start, does set it.
    IAPManager::RestorePurchaseRequest().Fire();
    EXPECT_FALSE(IAPManager::IsRestoring());
}

TEST_F(Purchases, SucceedFailCancelAndLate) {
    int ready = 0;
    // The ready signal is raised inside Start, so a subscription made after it would miss the
    // event.
    auto c = IAPManager::IAPControllerInitComplete().Subscribe([&] { ++ready; });
    store->Start();
    EXPECT_EQ(ready, 1);
    auto meta = IAPManager::GetProductMetadata(IAPManager::kNoAdsProductId);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->LocalizedPriceString, "$1.99");
    EXPECT_FALSE(IAPManager::GetProductMetadata("other"));

    Buy();
    ASSERT_EQ(successes.size(), 1u);
    // True because the purchase was asked for through Buy. The store also holds one confirmation,
    // so a success is acknowledged to it as well as announced.
    EXPECT_TRUE(successes[0].SendAnalytics);
    EXPECT_EQ(store->Confirmed().size(), 1u);

    // Both outcomes end in one PurchaseFailed each, so failures grows to 2 while successes stays
    // at 1. A listener cannot tell a cancel from a failure by the signal.
    for (auto outcome : {FakeStore::Outcome::Fail, FakeStore::Outcome::Cancel}) {
        store->SetOutcome(outcome);
        Buy();
    }
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(successes.size(), 1u);

    // A completion the store starts by itself after a failure was not asked for here.
    IAPManager::ProcessPurchase(IAPManager::kNoAdsProductId);
    // The failed requests must have cleared the mark of a pending purchase. If it were still set,
    // this success would carry SendAnalytics true.
    ASSERT_EQ(successes.size(), 2u);
    EXPECT_FALSE(successes[1].SendAnalytics);

    // With Late the purchase stays open after Buy returns, and DeliverLate completes it. The mark
    // that it was asked for has to last through that gap, so the third success carries
    // SendAnalytics true again.
    store->SetOutcome(FakeStore::Outcome::Late);
    Buy();
    EXPECT_EQ(successes.size(), 2u) << "not yet";
    store->DeliverLate();
    ASSERT_EQ(successes.size(), 3u);
    EXPECT_TRUE(successes[2].SendAnalytics);

    IAPManager::RestorePurchaseRequest().Fire();
    EXPECT_TRUE(IAPManager::IsRestoring());
    // A failure reported after a good start withdraws the products: the metadata found earlier in
    // this test is gone again.
    IAPManager::OnInitializeFailed("gone");
    EXPECT_FALSE(IAPManager::GetProductMetadata(IAPManager::kNoAdsProductId));
}

TEST(DeviceInfo, FallsBackToAnInstallationIdKeptInThePreferences) {
    // In place before the first GetDeviceId call, so messages logged while the id is created are
    // searched too.
    engine::CapturingLogSink log;
    const std::string id = DeviceInfo::GetDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DeviceInfo::GetVendorDeviceId(), id);
    // The id is written to the preferences, which is what lets later calls return the same one.
    EXPECT_EQ(Prefs::Store().GetString(DeviceInfo::InstallIdPrefKey), id);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find(id), std::string::npos) << "the id is never logged";
    // Setting a source changes the very next answer, even though an installation id was already
    // handed out. The Android id takes precedence, while the stored id is kept for a later
    // fallback.
    DeviceInfo::SetAndroidIdSource([] { return std::optional<std::string>("a1b2"); });
    EXPECT_EQ(DeviceInfo::GetDeviceId(), "a1b2");
    DeviceInfo::SetAndroidIdSource([] { return std::optional<std::string>(""); });
    EXPECT_EQ(DeviceInfo::GetDeviceId(), id) << "an empty Android id falls back";

    // Starts non-empty, so the check below shows that a failed lookup clears the output instead of
    // leaving the caller's old text in it.
    std::string ad = "x";
    EXPECT_FALSE(DeviceInfo::GetAdvertisingIdentifier(ad));
    EXPECT_TRUE(ad.empty());
    EXPECT_EQ(DeviceInfo::GetCurrentPlatform(), 2);
    const std::string tz = DeviceInfo::GetCurrentTimeZone();
    // The value depends on the machine, so only its form is tested. std::stol throws when the text
    // does not begin with a number, but it ignores characters after one.
    EXPECT_NO_THROW((void)std::stol(tz));
}

TEST(RateUs, CountsUntilToldNotToAsk) {
    for (int i = 0; i < 3; ++i)
        RateUsManager::OnLevelCompleted();
    // Relies on the counter starting at zero for this test; a count left in the preferences would
    // add to the 3.
    EXPECT_EQ(RateUsManager::TotalLevelCompleted(), 3);
    EXPECT_FALSE(RateUsManager::DontShowSetting());
    RateUsManager::OnDontShow();
    // The fourth completion is ignored: after OnDontShow the counter is frozen at 3, not merely
    // hidden from the prompt.
    RateUsManager::OnLevelCompleted();
    EXPECT_EQ(RateUsManager::TotalLevelCompleted(), 3);
    EXPECT_TRUE(RateUsManager::DontShowSetting());
    EXPECT_FALSE(RateUsManager::ShouldPrompt());
}

}  // namespace
