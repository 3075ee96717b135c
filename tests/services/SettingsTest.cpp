/*
 * Checks the settings assets and the manager that publishes them. An asset answers from its local
 * table once PushLocalDefaults has run, and a remote value of the matching type takes precedence
 * over it. In the UI asset a level button click picks the next kit from a pool. The manager works
 * over several frames: monetization settings are usable at creation, while game settings are
 * published by StartInitialization and filled later. Frames pass only when a test calls Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/Hub.h"
#include "services/DefaultSettings.h"
#include "services/RemoteSettings.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsManager.h"

using namespace RuntimeSettings;

TEST(SettingsAdapter, ADuplicateKeyWarnsOnceAndTheFirstEntryWins) {
    engine::CapturingLogSink log;
    GameSettings s("Game",
                   {LocalSettingsData::Long("retryPrice", 100), LocalSettingsData::Long("retryPrice", 7)});
    s.PushLocalDefaults();
    EXPECT_EQ(s.GetLong("retryPrice"), 100);
    // Counted after both the push and the read, so looking the key up must not log the duplicate a
    // second time.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.Lines()[0].Text,
              "GameSettings:: (Game) Contains duplicate of local settings. Id - retryPrice Ignoring.");
}

TEST(SettingsAdapter, AKeyMissingEverywhereGivesZeroFalseOrEmpty) {
    GameSettings s("Game", {});
    s.PushLocalDefaults();
    // Each getter falls back to the neutral value of its own type, so a caller cannot tell a
    // missing key from a stored zero or false.
    EXPECT_EQ(s.GetLong("nope"), 0);
    EXPECT_EQ(s.GetInt("nope"), 0);
    EXPECT_EQ(s.GetFloat("nope"), 0.0f);
    EXPECT_FALSE(s.GetBool("nope"));
    EXPECT_EQ(s.GetString("nope"), "");
}

TEST(SettingsAdapter, RemoteValuesOverrideEachTypeAndAValueOfAnotherTypeIsIgnored) {
    auto remote = std::make_shared<FakeRemoteSettingsService>();
    RemoteSettings::Use(remote);
    MonetizationSettings s("M", {LocalSettingsData::Float("f", 1.5f), LocalSettingsData::Int("i", 2),
                                 LocalSettingsData::Long("l", 3), LocalSettingsData::Bool("b", false),
                                 LocalSettingsData::String("s", "local")});
    s.PushLocalDefaults();
    // Set after the defaults were pushed and without another push, so remote values count from the
    // next read on.
    remote->Set("f", 9.25f);
    remote->Set("i", int32_t{8});
    // 1 << 40 is 1,099,511,627,776, which does not fit in 32 bits, so narrowing on the way to
    // GetLong would change it.
    remote->Set("l", int64_t{1} << 40);
    remote->Set("b", true);
    remote->Set("s", std::string("remote"));
    EXPECT_EQ(s.GetFloat("f"), 9.25f);
    EXPECT_EQ(s.GetInt("i"), 8);
    EXPECT_EQ(s.GetLong("l"), int64_t{1} << 40);
    EXPECT_TRUE(s.GetBool("b"));
    EXPECT_EQ(s.GetString("s"), "remote");
    // Replaces the long under the same key with a string. The getter neither converts it nor
    // remembers the earlier remote value, but returns the local 3.
    remote->Set("l", std::string("not a number"));
    EXPECT_EQ(s.GetLong("l"), 3);
}

// Every key of the settings table has its authored default, in its asset and of its type.
TEST(DefaultSettingsTest, EveryKeyHasItsDefault) {
    auto game = DefaultSettings::MakeGameSettings();
    auto money = DefaultSettings::MakeMonetizationSettings();
    auto ui = DefaultSettings::MakeUISettings();
    for (SettingsRemoteAdapter* a :
         {static_cast<SettingsRemoteAdapter*>(game.get()), static_cast<SettingsRemoteAdapter*>(money.get()),
          static_cast<SettingsRemoteAdapter*>(ui.get())})
        a->PushLocalDefaults();
    using K = SettingsConst;
    // Each row also names the asset that has to own the key, so a default moved to another asset
    // fails even with the right value.
    const std::tuple<SettingsRemoteAdapter*, const char*, int64_t> longs[] = {
        {game.get(), K::RetryPrice, 100},         {game.get(), K::RetryTimePrice, 50},
        {game.get(), K::DB_Slot_01, 10},          {game.get(), K::DB_Slot_02, 25},
        {game.get(), K::DB_Slot_03, 50},          {game.get(), K::DB_Slot_04, 100},
        {game.get(), K::DB_Slot_05, 250},         {game.get(), K::DBPeriod, 86400},
        {game.get(), K::WeeklyRewardFirst, 1000}, {game.get(), K::WeeklyRewardSecond, 500},
        {game.get(), K::WeeklyRewardThird, 250},  {game.get(), K::WeeklyRewardHundred, 100},
        {game.get(), K::WeeklyRewardRest, 25},    {money.get(), K::ReloadAdsTimer, 300},
        {money.get(), K::InterstitialTimer, 180}, {money.get(), K::NoAdsReward, 500},
    };
    for (auto& [asset, key, value] : longs) {
        // Stops the test when the key is missing, because at() below would throw. The type is
        // checked apart from the value, as a getter alone does not tell how the entry was
        // declared.
        ASSERT_TRUE(asset->LocalLookup.count(key)) << key;
        EXPECT_EQ(asset->LocalLookup.at(key).SettingType, SettingType::Long) << key;
        EXPECT_EQ(asset->GetLong(key), value) << key;
    }
    // None of the values expected from here to NameSize is the zero or false that a missing key
    // gives, so each check also proves that its key exists.
    EXPECT_TRUE(money->GetBool(K::InterstitialLimit));
    EXPECT_EQ(money->GetFloat(K::AdsSkipTimer), 5.0f);
    EXPECT_EQ(money->GetInt(K::ShowRateUsAt), 5);
    EXPECT_EQ(money->GetInt(K::ShowRateUsEach), 10);
    EXPECT_EQ(ui->GetInt(K::NameSize), 16);
    EXPECT_TRUE(ui->GetString(K::ShareLinkAndroid).starts_with("https://"));
    EXPECT_TRUE(ui->GetString(K::TermsAndConditionsLink).starts_with("https://"));
    EXPECT_GE(ui->FormsCombos().size(), 4u);
}

TEST(UISettingsTest, EveryKitIsUsedOnceBeforeAnyRepeats) {
    auto ui = DefaultSettings::MakeUISettings();
    ui->PushLocalDefaults();
    const size_t n = ui->FormsCombos().size();
    // Turns the shirt colour into a tuple that the set can order and compare. The test needs every
    // kit to have its own shirt colour: two kits with the same one would leave fewer than n
    // entries even if each was picked once.
    auto colour = [&] { return std::make_tuple(ui->ShirtColor().r, ui->ShirtColor().g, ui->ShirtColor().b); };
    std::set<std::tuple<float, float, float>> seen;
    for (size_t i = 0; i < n; ++i) {
        Data::Hub::LevelButtonClicked().Fire();
        seen.insert(colour());
    }
    EXPECT_EQ(seen.size(), n);
    EXPECT_EQ(ui->PoolSize(), 0u);
    Data::Hub::LevelButtonClicked().Fire();
    // With four kits the pool is empty after four picks; the fifth refills it to four and takes
    // one, which leaves three.
    EXPECT_EQ(ui->PoolSize(), n - 1) << "the pool refills on the next pick";
}

TEST(UISettingsTest, NoKitsAuthoredKeepsTheColours) {
    UISettings ui("UI", {}, {});
    ui.PushLocalDefaults();
    Data::Hub::LevelButtonClicked().Fire();
    // 1.0 is the value from before the click. With no kits there is nothing to pick, and the
    // handler must leave the colours as they are.
    EXPECT_EQ(ui.ShirtColor().r, 1.0f);
}

TEST(SettingsManagerTest, PublishesAtCreationAndIsReadyFourFramesAfterStarting) {
    auto* m = engine::GameObject::Create("Settings")->AddComponent<SettingsManager>();
    // Compares pointers: the static accessor gives the very object the manager holds, already set
    // when AddComponent returns. The 500 read next shows that its defaults are pushed by then too.
    EXPECT_EQ(Settings::MonetizationSettings(), m->MonetizationSettings.get());
    EXPECT_EQ(Settings::MonetizationSettings()->GetLong(SettingsConst::NoAdsReward), 500);
    // Null until StartInitialization is called, so code that runs earlier has to expect that.
    EXPECT_EQ(Settings::GameSettings(), nullptr);
    int readyFired = 0;
    auto s = Data::Hub::SettingsManagerReady().Subscribe([&] { ++readyFired; });
    auto& rt = engine::Runtime::Current();
    rt.Tick(1.0f / 60.0f);
    SettingsManager::StartInitialization();
    EXPECT_EQ(Settings::GameSettings(), m->GameSettings.get());
    // The asset is reachable here but still empty, so the lookup gives the 0 of a missing key
    // instead of 100.
    EXPECT_EQ(Settings::GameSettings()->GetLong(SettingsConst::RetryPrice), 0) << "pushed a frame later";
    for (int frame = 1; frame <= 4; ++frame) {
        // Tested before each tick, so the state is still not ready ahead of the fourth tick and
        // ready right after it.
        EXPECT_FALSE(SettingsManager::IsReady()) << frame;
        rt.Tick(1.0f / 60.0f);
    }
    EXPECT_TRUE(SettingsManager::IsReady());
    EXPECT_EQ(readyFired, 1);
    EXPECT_EQ(Settings::GameSettings()->GetLong(SettingsConst::RetryPrice), 100);
    EXPECT_EQ(Settings::UISettings()->GetInt(SettingsConst::NameSize), 16);
}
