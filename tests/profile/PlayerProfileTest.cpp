/*
 * Checks the player profile from its first start through stored files, saving, value changes and
 * clearing. Each test makes a DataDir and then a Boot; a test that begins with stored data writes
 * the file between the two, because booting loads it. Values go in through the static
 * PlayerProfile calls and are read back there, in the record behind boot.Data(), in the
 * synchronizer's buffers or from the file itself. A pause, a focus loss, quitting, a clear or a
 * direct call saves, and a frame takes one successful save, so tests that save again call Frame in
 * between.
 */
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/Hub.h"
#include "profile/ProfileStorage.h"
#include "services/GameSparksSync.h"
#include "services/Settings.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using namespace PlayerControl::Synchronization;
using Integration::SparkSync::GameSparksSync;
using profiletest::Boot;
using profiletest::DataDir;

namespace {

// Keeps the order of the record, since the tests compare positions as well as names.
std::vector<std::string> KeysOf(const PlayerProfileData& data) {
    std::vector<std::string> keys;
    for (const auto& p : data.SyncProps())
        keys.push_back(p->Key);
    return keys;
}

// The last 22 keys of a new profile, in the order they are made. They are compared letter by
// letter, so the spelling of firstPaymentPeformed must stay as it is.
const std::vector<std::string> kGeneralKeys = {"SoftCurrency",
                                               "Points",
                                               "PointsWeekly",
                                               "Stars",
                                               "CurrentLevel",
                                               "BirthdayDate",
                                               "fb_linked",
                                               "TeamName",
                                               "MuteSound",
                                               "currentWeeklyIndex",
                                               "lastWeeklyPosition",
                                               "TutorialCompleted",
                                               "Gender",
                                               "is_test_user",
                                               "is_fraud_user",
                                               "count_games",
                                               "games_won",
                                               "games_won_streak",
                                               "games_lost_streak",
                                               "noAds",
                                               "deepLink",
                                               "firstPaymentPeformed"};

// A profile file written directly, for starts from stored data.
void Store(const DataDir& dir, const ProfileFile::StoredProfile& stored) {
    // Call this before Boot, which reads the file. A failed assertion here ends only this helper,
    // and the calling test goes on.
    std::string error;
    ASSERT_TRUE(ProfileStorage::Save(dir.ProfileFile(), stored, error)) << error;
}

ProfileFile::StoredProperty StoredLong(std::string key, int64_t v) {
    ProfileFile::StoredProperty p;
    p.Type = PropertyType::Long;
    p.Key = std::move(key);
    p.LongValue = v;
    return p;
}

}  // namespace

TEST(PlayerProfileStart, ANewProfileHasEveryKeyInOrderWithItsDefaults) {
    DataDir dir;
    Boot boot;
    const PlayerProfileData& d = boot.Data();
    const std::vector<std::string> keys = KeysOf(d);
    // Four keys for each of 100 levels, then 3 usage keys, 8 steps and 22 general keys: 433 in
    // all.
    ASSERT_EQ(keys.size(), 400u + 3u + 8u + 22u);
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 8),
        (std::vector<std::string>{"ltc_0", "lsc_0", "lscw_0", "spl_0", "ltc_1", "lsc_1", "lscw_1", "spl_1"}));
    // Level 99 starts at index 4 * 99 = 396 and its star key is the fourth, so it sits at 399.
    EXPECT_EQ(keys[399], "spl_99");
    EXPECT_EQ(
        std::vector<std::string>(keys.begin() + 400, keys.begin() + 411),
        (std::vector<std::string>{"ExtraChanceUsed", "ExtraTimeUsed", "InvestmentUsed", "astep_stars45",
                                  "astep_stars125", "astep_stars240", "astep_stars340", "astep_stars425",
                                  "astep_extrachancemaster", "astep_fortune", "astep_extratimemaster"}));
    // The general keys begin at 400 + 3 + 8 = 411 and run to the end.
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 411, keys.end()), kGeneralKeys);

    EXPECT_EQ(d.LastMaxLevel, 100);
    EXPECT_EQ(boot.profile->LevelCount(), 1);
    EXPECT_EQ(boot.profile->LevelCurrent(), 0);
    EXPECT_TRUE(boot.profile->VibrationEnabled());
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"), std::optional<std::string>("Player"));
    EXPECT_EQ(PlayerProfile::GetStringValue("deepLink"), std::nullopt);
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 0);
    // Checks the flag in both directions: the listed keys must have it and the others must not.
    for (const auto& p : d.SyncProps()) {
        const bool serverOnly =
            p->Key.starts_with("lscw_") || p->Key == "PointsWeekly" || p->Key == "currentWeeklyIndex";
        EXPECT_EQ(p->ServerOnly, serverOnly) << p->Key;
    }
    EXPECT_TRUE(PlayerProfile::IsReady());
}

TEST(PlayerProfileStart, TheTeamNameDefaultReachesTheSynchronizer) {
    DataDir dir;
    Boot boot;
    const auto* e = boot.sync->StringBuffer().Find("TeamName");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->v, std::optional<std::string>("Player"));
    EXPECT_TRUE(e->o);
    // The three buffers together hold one entry per key, the same 433 as the record.
    EXPECT_EQ(
        boot.sync->LongBuffer().Count() + boot.sync->BoolBuffer().Count() + boot.sync->StringBuffer().Count(),
        433u);
}

TEST(PlayerProfileFile, ValuesSurviveARestart) {
    DataDir dir;
    {
        // The inner scope destroys the first game before the second one boots from the file.
        Boot boot;
        PlayerProfile::SetLongValue("SoftCurrency", std::numeric_limits<int64_t>::max());
        PlayerProfile::SetLongValue("lsc_3", std::numeric_limits<int64_t>::min(), true);
        PlayerProfile::SetBoolValue("Gender", true);
        PlayerProfile::SetStringValue("deepLink", std::string(""), true);
        PlayerProfile::SetStringValue("TeamName", std::string("\xC3\x89quipe \xE2\x9A\xBD"));
        boot.profile->SetLevelCountValue(7);
        boot.profile->SetLevelCurrent(3);
        boot.profile->SetVibrationEnabled(false);
        // Pausing is what writes the file here; the values set above are in memory until then.
        engine::Application::SetPaused(true);
        ASSERT_TRUE(std::filesystem::exists(dir.ProfileFile()));
    }
    // A new Runtime stands for the restarted process, so nothing but the file carries the values
    // over.
    engine::Runtime restarted;
    Boot boot;
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(PlayerProfile::GetLongValue("lsc_3"), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(PlayerProfile::GetBoolValue("Gender"));
    // The empty string must come back as a value. A new profile has nullopt here, so losing the
    // difference would show.
    EXPECT_EQ(PlayerProfile::GetStringValue("deepLink"), std::optional<std::string>(""));
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"),
              std::optional<std::string>("\xC3\x89quipe \xE2\x9A\xBD"));
    EXPECT_EQ(boot.profile->LevelCount(), 7);
    EXPECT_EQ(boot.profile->LevelCurrent(), 3);
    EXPECT_FALSE(boot.profile->VibrationEnabled());
    EXPECT_EQ(boot.Data().KeyCount(), 433u);
}

TEST(PlayerProfileFile, AnOldFileIsRaisedToAHundredLevelsAndKeepsItsValues) {
    DataDir dir;
    ProfileFile::StoredProfile stored;
    // Half the present level count, with two keys stored out of all that 50 levels would have; the
    // start has to fill in the rest.
    stored.LastMaxLevel = 50;
    stored.syncProps.emplace();
    stored.syncProps->push_back(StoredLong("spl_7", 3));
    stored.syncProps->push_back(StoredLong("legacy_key", 42));
    Store(dir, stored);
    Boot boot;
    EXPECT_EQ(PlayerProfile::GetMaxLevel(), 100);
    EXPECT_EQ(PlayerProfile::GetLongValue("spl_7"), 3);
    EXPECT_EQ(PlayerProfile::GetLongValue("legacy_key"), 42) << "keys the game no longer makes stay";
    EXPECT_NE(boot.Data().FindAny("spl_99"), nullptr);
    // Missing keys are added behind the stored ones, so an old file does not have the key order of
    // a new profile.
    EXPECT_EQ(KeysOf(boot.Data()).front(), "spl_7") << "stored keys keep their place";
}

TEST(PlayerProfileFile, AHugeStoredLevelCountIsBounded) {
    DataDir dir;
    ProfileFile::StoredProfile stored;
    // Making keys for this many levels would never end, so the start has to cut the number down
    // before it builds any.
    stored.LastMaxLevel = std::numeric_limits<int64_t>::max();
    stored.syncProps.emplace();
    Store(dir, stored);
    engine::CapturingLogSink log;
    Boot boot;
    EXPECT_EQ(PlayerProfile::GetMaxLevel(), PlayerProfileData::MaxLevelCount);
    EXPECT_TRUE(log.Contains("out of range"));
    EXPECT_NE(boot.Data().FindAny("spl_9999"), nullptr);
    engine::Application::SetPaused(true);
    // Reads the file back to show that the loader accepts a profile of the largest size the game
    // can make.
    ProfileStorage::LoadResult again = ProfileStorage::Load(dir.ProfileFile());
    ASSERT_TRUE(again.Profile) << "the largest profile still fits the file: " << again.Error;
    EXPECT_EQ(again.Profile->syncProps->size(), boot.Data().KeyCount());
}

TEST(PlayerProfileFile, AStoredKeyOfTheWrongTypeIsReplaced) {
    DataDir dir;
    ProfileFile::StoredProfile stored;
    stored.syncProps.emplace();
    // Two bad entries are stored: a bool where a long belongs, and a team name that is present but
    // empty.
    ProfileFile::StoredProperty wrong;
    wrong.Type = PropertyType::Bool;
    wrong.Key = "SoftCurrency";
    wrong.BoolValue = true;
    stored.syncProps->push_back(wrong);
    ProfileFile::StoredProperty emptyName;
    emptyName.Type = PropertyType::String;
    emptyName.Key = "TeamName";
    emptyName.StringValue = "";
    stored.syncProps->push_back(emptyName);
    Store(dir, stored);
    engine::CapturingLogSink log;
    Boot boot;
    EXPECT_TRUE(log.Contains("\"SoftCurrency\" is a bool key"));
    EXPECT_NE(boot.Data().Find<LongSynchronizedProperty>("SoftCurrency"), nullptr);
    // The replacement starts from 0, so adding 5 gives 5 and the stored true is not carried over
    // as a number.
    EXPECT_EQ(PlayerProfile::AddValue("SoftCurrency", 5), 5);
    // An empty stored name counts as no name and gets the default.
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"), std::optional<std::string>("Player"));
}

TEST(PlayerProfileFile, AnUnreadableFileIsKeptAsideAndANewProfileIsUsed) {
    DataDir dir;
    profiletest::WriteBytes(dir.ProfileFile(),
                            {0, 1, 2, 3, 'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f'});
    engine::CapturingLogSink log;
    Boot boot;
    EXPECT_TRUE(log.Contains("kept as"));
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"), std::optional<std::string>("Player"));
    std::vector<std::string> names = dir.PersistenceNames();
    // One file at this point: the bad one was moved to a new name, and the new profile has not
    // been written yet.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("LocalData.dat.corrupt-"));
    PlayerProfile::AddValue("SoftCurrency", 9);
    // Losing focus saves, which creates the regular file again.
    engine::Application::SetFocused(false);
    names = dir.PersistenceNames();
    ASSERT_EQ(names.size(), 2u) << "the bad file stays beside the new one";
    EXPECT_EQ(names[0], "LocalData.dat");
}

TEST(PlayerProfileSave, OneWritePerFrameAndNoneBeforeReady) {
    DataDir dir;
    // Boot is told not to start the profile, so the test can pause between the phases and
    // readiness.
    Boot boot(/*start=*/false);
    PlayerProfile::InitPhaseOne();
    PlayerProfile::InitPhaseTwo();
    engine::Application::SetPaused(true);
    EXPECT_FALSE(std::filesystem::exists(dir.ProfileFile())) << "not ready yet";
    engine::Application::SetPaused(false);
    // A failed login also ends the wait, so a player without a connection gets a profile that can
    // be saved.
    Integration::NativeLogin::LoginFailed().Fire("No internet");
    boot.Frame();
    engine::Application::SetPaused(true);
    ASSERT_TRUE(std::filesystem::exists(dir.ProfileFile()));
    EXPECT_EQ(boot.prefs->SaveCount(), 1);
    // With the file removed, a second write in the same frame would be seen because the file would
    // return.
    std::filesystem::remove(dir.ProfileFile());
    engine::Application::SetFocused(false);
    EXPECT_FALSE(std::filesystem::exists(dir.ProfileFile()))
        << "a pause and a focus loss in one frame write once";
    boot.Frame();
    // Focus is still lost from the step above, so it is given back before it can be lost again in
    // the new frame.
    engine::Application::SetFocused(true);
    engine::Application::SetFocused(false);
    EXPECT_TRUE(std::filesystem::exists(dir.ProfileFile()));
    EXPECT_EQ(boot.prefs->SaveCount(), 2);
}

TEST(PlayerProfileSave, AFailedWriteKeepsTheOldFileAndDoesNotCountAsSaved) {
    DataDir dir;
    Boot boot;
    PlayerProfile::SetLongValue("SoftCurrency", 11);
    ASSERT_TRUE(PlayerProfile::SaveLocalData());
    const std::vector<uint8_t> before = profiletest::ReadBytes(dir.ProfileFile());
    // Moves on to a new frame; in the old one the save above already counts and the next call
    // would not reach the disk.
    boot.Frame();
    PlayerProfile::SetLongValue("SoftCurrency", 22);

    // Files may not grow past a few bytes: the write itself fails, as on a full disk.
    struct sigaction ignore {
    }, old{};
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    limit.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    engine::CapturingLogSink log;
    const bool written = PlayerProfile::SaveLocalData();
    // Restored before the checks, so a test report written to a file is not cut off by the limit
    // too.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(written);
    // A failed write leaves the frame unmarked, and that is why the retry at the end succeeds
    // without a call to Frame.
    EXPECT_FALSE(boot.profile->SavedThisFrame());
    EXPECT_TRUE(log.Contains("keeps the last saved state"));
    EXPECT_EQ(boot.prefs->SaveCount(), 1) << "the preferences are not flushed after a failed write";
    // The old file is compared byte for byte, so a partial overwrite would be noticed.
    EXPECT_EQ(profiletest::ReadBytes(dir.ProfileFile()), before);
    EXPECT_EQ(dir.PersistenceNames(), std::vector<std::string>{"LocalData.dat"})
        << "no temporary file is left";
    EXPECT_TRUE(PlayerProfile::SaveLocalData()) << "the same frame may try again";
}

TEST(PlayerProfileSave, QuittingSaves) {
    DataDir dir;
    Boot boot;
    PlayerProfile::AddValue("SoftCurrency", 75);
    engine::Application::Quit();
    ProfileStorage::LoadResult saved = ProfileStorage::Load(dir.ProfileFile());
    ASSERT_TRUE(saved.Profile);
    // Stays false if the key is missing from the file as well as when its value is not 75.
    bool found = false;
    for (const auto& p : *saved.Profile->syncProps)
        if (p.Key == "SoftCurrency") found = p.LongValue == 75;
    EXPECT_TRUE(found);
}

TEST(PlayerProfileValues, AddValueNeverGoesBelowZeroAndSpendingOverrides) {
    DataDir dir;
    Boot boot;
    PlayerProfile::AddValue("SoftCurrency", 30);
    EXPECT_FALSE(boot.sync->LongBuffer().Find("SoftCurrency")->o);
    // 30 - 100 would be -70; the result stops at 0, and that is also what the call returns.
    EXPECT_EQ(PlayerProfile::AddValue("SoftCurrency", -100), 0);
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 0);
    EXPECT_EQ(*boot.sync->LongBuffer().Find("SoftCurrency"),
              (Integration::SparkSync::SyncStructLong{"SoftCurrency", 0, true}));
}

TEST(PlayerProfileValues, AddValueSaturatesInsteadOfWrapping) {
    DataDir dir;
    Boot boot;
    // One below the maximum, so adding 10 would pass the end of the range by 9.
    PlayerProfile::SetLongValue("SoftCurrency", std::numeric_limits<int64_t>::max() - 1);
    EXPECT_EQ(PlayerProfile::AddValue("SoftCurrency", 10), std::numeric_limits<int64_t>::max());
    PlayerProfile::SetLongValue("Points", std::numeric_limits<int64_t>::min(), true);
    // Subtracting from the minimum must not wrap round to a large positive number; the floor at
    // zero then gives 0.
    EXPECT_EQ(PlayerProfile::AddValue("Points", -1), 0);
}

TEST(PlayerProfileValues, KeysOutsideTheTableReadAsDefaultsAndAreNotCreated) {
    DataDir dir;
    Boot boot;
    engine::CapturingLogSink log;
    EXPECT_EQ(PlayerProfile::GetLongValue("nope"), 0);
    EXPECT_FALSE(PlayerProfile::GetBoolValue("nope"));
    EXPECT_EQ(PlayerProfile::GetStringValue("nope"), std::nullopt);
    // A set on an unknown key changes neither the record nor the buffer and leaves only a log
    // line, so a new key has to be added to the table before it is used.
    PlayerProfile::SetLongValue("nope", 5);
    EXPECT_EQ(boot.Data().FindAny("nope"), nullptr);
    EXPECT_EQ(boot.sync->LongBuffer().Find("nope"), nullptr);
    EXPECT_TRUE(log.Contains("there is no key \"nope\""));
    EXPECT_EQ(PlayerProfile::GetLongValue("Gender"), 0) << "a key of another type reads as the default";
}

TEST(PlayerProfileValues, TheNoAdsPurchaseRewardsOnce) {
    DataDir dir;
    Boot boot;
    PlayerProfile::OnPurchaseSucceeded("com.other.product");
    EXPECT_FALSE(PlayerProfile::GetBoolValue("noAds"));
    PlayerProfile::OnPurchaseSucceeded(PlayerProfile::NoAdsProductId);
    // The same purchase is reported twice, and the balance stays at 500 where paying again would
    // make it 1000.
    PlayerProfile::OnPurchaseSucceeded(PlayerProfile::NoAdsProductId);
    EXPECT_TRUE(PlayerProfile::GetBoolValue("noAds"));
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 500);
}

TEST(PlayerProfileValues, HubSignalsSetTheDeepLinkAndTheAgeAnswer) {
    DataDir dir;
    Boot boot;
    Data::Hub::DeepLinkReceived().Fire("pitchdash://promo");
    EXPECT_EQ(PlayerProfile::GetStringValue("deepLink"), std::optional<std::string>("pitchdash://promo"));
    EXPECT_TRUE(boot.sync->StringBuffer().Find("deepLink")->o);
    EXPECT_FALSE(PlayerProfile::IsAdult());
    // IsAdult is false until the answer arrives through this signal.
    Data::Hub::SendAgeVerificationStateRequest().Fire(true);
    EXPECT_TRUE(PlayerProfile::IsAdult());
}

TEST(PlayerProfileReady, FiresOnceAndDisablingAutoLoginMakesItReady) {
    DataDir dir;
    Boot boot(false);
    int fired = 0;
    // Subscribed before the first phase, so a signal fired at any point of the start is counted.
    auto s = PlayerProfile::ProfileReady().Subscribe([&] { ++fired; });
    PlayerProfile::InitPhaseOne();
    Integration::NativeLogin::DisableAutoLogin();
    // The profile is already ready through DisableAutoLogin, so this second call must not fire the
    // signal again.
    PlayerProfile::SetProfileReady();
    EXPECT_TRUE(PlayerProfile::IsReady());
    EXPECT_EQ(fired, 1);
}

TEST(PlayerProfileClear, SubscribersKeepHearingAfterAClear) {
    DataDir dir;
    Boot boot;
    std::vector<int64_t> coins;
    std::vector<bool> genders;
    // The handles a and b are kept to the end of the test, and the signals they belong to have to
    // outlive the record that ClearProfile replaces.
    auto a = PlayerProfile::GetLongPropertySignal("SoftCurrency").Subscribe([&](const int64_t& v) {
        coins.push_back(v);
    });
    auto b = PlayerProfile::GetBoolPropertySignal("Gender").Subscribe(
        [&](const bool& v) { genders.push_back(v); });
    PlayerProfile::AddValue("SoftCurrency", 50);
    // A preference outside the profile record, set to show that a clear removes those as well.
    boot.prefs->SetInt("daily_bonus_timestamp", 5);
    PlayerProfile::ClearProfile();
    // First the 50 that was added, then the 0 from the clear.
    EXPECT_EQ(coins, (std::vector<int64_t>{50, 0})) << "the clear itself is announced";
    // Gender was false before the clear and is false after it, so there is nothing to announce.
    EXPECT_TRUE(genders.empty()) << "an unchanged value is not";
    PlayerProfile::AddValue("SoftCurrency", 10);
    EXPECT_EQ(coins.back(), 10);
    PlayerProfile::SetBoolValue("Gender", true);
    EXPECT_EQ(genders, std::vector<bool>{true});

    EXPECT_FALSE(boot.prefs->HasKey("daily_bonus_timestamp"));
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"), std::optional<std::string>("Player"));
    EXPECT_TRUE(boot.sync->LongBuffer().Find("SoftCurrency")->o)
        << "every value is pushed with the override flag";
    // No pause, focus loss or quit has happened here, so the file comes from the clear itself,
    // with all 433 keys in it.
    ProfileStorage::LoadResult saved = ProfileStorage::Load(dir.ProfileFile());
    ASSERT_TRUE(saved.Profile);
    EXPECT_EQ(saved.Profile->syncProps->size(), 433u);
}

TEST(PlayerProfileClear, OnlyTheCurrentRecordAnswersTheSynchronizer) {
    DataDir dir;
    Boot boot;
    PlayerProfile::ClearProfile();
    boot.Frame();
    // A backend answer after the clear reconciles the new record (a replaced one would be freed).
    auto& longs = boot.sync->LongBuffer();
    longs.SetDataSynced(true);
    // Puts 12 into the buffer alone; the record takes it over when the response below is handled.
    longs.SetValue("Stars", 12, false);
    std::vector<std::string> changed{"Stars"};
    longs.ResponseSuccess.Fire(&changed);
    // The handler takes the keys it has dealt with off the list, so an empty list shows that the
    // new record answered.
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(PlayerProfile::GetLongValue("Stars"), 12);
}
