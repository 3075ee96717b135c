// The daily bonus in the real scene: when it opens (only on the main menu, and again after a
// level), the reel's cards and its spin, the coins paid and the timestamp stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "MetaTestSupport.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/ui/UITest.h"
#include "meta/dailybonus/DailyBonusItem.h"
#include "pitch/SoundBank.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/Prefs.h"

namespace {

using DailyBonus::DailyBonusItem;
using DailyBonus::DailyBonusManager;
using DailyBonus::DailyBonusUI;
using metatest::FakeClock;

constexpr std::int64_t kDay = 86400;

// A returning player whose bonus is due again: the tutorial done, the last bonus a day ago.
struct DueBonus : testing::Test {
    FakeClock clock;
    Scenes::GameHarness h{metatest::Options(false)};
    void SetUp() override {
        ASSERT_TRUE(h.Boot());
        clock.now += kDay;
    }
    DailyBonusUI* Reel() const { return h.Scene().DailyBonusReel; }
    DailyBonusManager* Manager() const { return h.Scene().DailyBonus; }
    std::vector<float> Ys() const {
        std::vector<float> ys;
        for (const auto& ref : Reel()->Items())
            ys.push_back(ref->AnchoredPos().y);
        return ys;
    }
    std::int64_t Coins() const { return PlayerControl::PlayerProfile::GetLongValue("SoftCurrency"); }
};

TEST_F(DueBonus, OpensOnTheMenuAndPaysThePrizeOnceWhenTheReelStops) {
    Integration::Analytics::KeepRecorded();
    h.StepSeconds(1.2f);
    ASSERT_TRUE(DailyBonusUI::IsVisible());
    // Five cards, each slot amount once.
    std::multiset<std::int64_t> amounts;
    for (const auto& ref : Reel()->Items())
        amounts.insert(ref->Reward());
    EXPECT_EQ(amounts, (std::multiset<std::int64_t>{10, 25, 50, 100, 250}));
    EXPECT_EQ(h.TextOf("DailyBonus/Column/Panel/SpinHolder/SpinButton"), "Spin!");

    const std::int64_t before = Coins();
    h.StepSeconds(0.4f);
    ASSERT_TRUE(h.Press("SpinButton"));
    h.Press("DailyBonus/Column/Panel/CloseButton");
    h.Step(2);
    EXPECT_TRUE(DailyBonusUI::IsVisible()) << "no closing while it spins";
    EXPECT_TRUE(Reel()->Spinning());
    h.StepUntil([&] { return !Reel()->Spinning() && !Reel()->Settling(); }, 20.0f);
    h.Step(2);
    ASSERT_NE(Reel()->SelectedItem(), nullptr);
    const std::int64_t prize = Reel()->SelectedItem()->Reward();
    EXPECT_EQ(Coins(), before + prize);
    EXPECT_TRUE(Reel()->HasItemInCenter());
    EXPECT_NEAR(Reel()->SelectedItem()->AnchoredPos().y, Reel()->_centerPosition.y, 0.5f);
    EXPECT_EQ(DailyBonusManager::GetDailyBonusTimestamp(), clock.now);
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.TextOf("DailyBonus/Column/Panel/SpinHolder/SpinButton"), "Collect");

    ASSERT_TRUE(h.Press("SpinButton"));
    h.StepSeconds(1.0f);
    EXPECT_FALSE(DailyBonusUI::IsVisible());
    EXPECT_EQ(Coins(), before + prize) << "collect pays nothing more";
    bool tracked = false;
    for (const auto& e : Integration::Analytics::Recorded())
        if (e.Name == "daily_bonus") tracked = true;
    EXPECT_TRUE(tracked);

    // Not again today; again a day later.
    clock.now += kDay - 10;
    h.StepSeconds(3.0f);
    EXPECT_FALSE(DailyBonusUI::IsVisible());
    clock.now += 10;
    h.StepSeconds(1.2f);
    EXPECT_TRUE(DailyBonusUI::IsVisible());
}

TEST_F(DueBonus, ClosingWithoutASpinUsesTheBonusUp) {
    h.StepSeconds(1.2f);
    ASSERT_TRUE(DailyBonusUI::IsVisible());
    const std::int64_t before = Coins();
    h.StepSeconds(0.4f);
    ASSERT_TRUE(h.Press("DailyBonus/Column/Panel/CloseButton"));
    h.StepSeconds(3.0f);
    EXPECT_FALSE(DailyBonusUI::IsVisible());
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(DailyBonusManager::GetDailyBonusTimestamp(), clock.now);
    EXPECT_TRUE(h.IsShown("LevelButton_1"));
    EXPECT_TRUE(h.Press("LevelButton_1")) << "the menu takes taps again";
}

// It never opens during a level, however long the level lasts, and its check goes on through the
// level: back on the menu it opens within a check.
TEST_F(DueBonus, WaitsThroughALevelAndOpensBackOnTheMenu) {
    clock.now -= kDay;  // not due yet
    h.StepSeconds(1.5f);
    ASSERT_FALSE(DailyBonusUI::IsVisible());
    ASSERT_TRUE(h.StartLevel(0));
    h.StepSeconds(0.5f);
    clock.now += kDay;  // due in the middle of the level
    h.StepSeconds(6.0f);
    EXPECT_FALSE(DailyBonusUI::IsVisible());
    EXPECT_TRUE(Manager()->IsAvailable()) << "still checked during the level";
    h.GoToMainMenu();
    metatest::CloseInterstitial(h);
    h.StepUntil([] { return DailyBonusUI::IsVisible(); }, 2.0f);
    EXPECT_TRUE(DailyBonusUI::IsVisible());
}

TEST_F(DueBonus, WhileHeldBackItIsAnnouncedEverySecondAndOpensOnceAllowed) {
    Manager()->AllowDailyBonus(false);
    int announced = 0;
    auto sub = DailyBonusManager::NowAvailable().Subscribe([&] { ++announced; });
    h.StepSeconds(3.05f);
    EXPECT_GE(announced, 3);
    EXPECT_LE(announced, 4);
    EXPECT_FALSE(DailyBonusUI::IsVisible());
    Manager()->AllowDailyBonus(true);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(DailyBonusUI::IsVisible());
}

TEST_F(DueBonus, MoreCardsThanAmountsAreCutToTheAmounts) {
    Manager()->AllowDailyBonus(false);
    Reel()->_itemAmount = 8;
    Reel()->Init();
    EXPECT_EQ(Reel()->Items().size(), 5u);
    std::set<std::int64_t> amounts;
    for (const auto& ref : Reel()->Items())
        amounts.insert(ref->Reward());
    EXPECT_EQ(amounts.size(), 5u);
}

// A long frame carries the reel past several cards at once: every one wraps, so the cards stay a
// step apart in one unbroken column.
TEST_F(DueBonus, ALongFrameWrapsEveryCardThatPassed) {
    Manager()->AllowDailyBonus(false);
    Reel()->Init();
    Reel()->Show();
    Reel()->Spin();
    const float step = std::fabs(Reel()->_distanceBetweenItem);
    for (int frame = 0; frame < 4; ++frame) {
        Reel()->OnSystemUpdate(0.45f);  // more than three cards a frame at full speed
        Reel()->OnSystemUpdate(0.0f);   // the wrap of the frame after, with no move
        std::vector<float> ys = Ys();
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i] - ys[i - 1], step, 0.01f) << "frame " << frame;
        EXPECT_GT(ys.back(), 0.0f) << "a card always waits above the window";
        EXPECT_LE(ys.back(), step + 0.01f);
    }
}

TEST_F(DueBonus, OfTwoCardsAsNearTheCentreTheEarlierWins) {
    Manager()->AllowDailyBonus(false);
    Reel()->Init();
    const float c = Reel()->_centerPosition.y;
    auto items = Reel()->Items();
    // Cards 1 and 3 are 100 away, one above and one below; the others far off.
    const float place[] = {c + 600, c + 100, c + 900, c - 100, c - 700};
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->SetAnchoredPos({0, place[i]});
    Reel()->SpinFinish();
    EXPECT_EQ(Reel()->SelectedItem(), items[1].get());
}

// Heard through a recording device: the reel starts with its whirr, clicks as cards pass the
// centre line, and rings once for the prize.
TEST(DailyBonusSound, TheReelWhirrsClicksAndRingsOnce) {
    engine::Runtime rt;
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    engine::RecordingAudioBackend* rec = backend.get();
    engine::AudioManager::SetBackend(std::move(backend));
    FakeClock clock;
    Scenes::GameHarness h(metatest::Options(false));
    ASSERT_TRUE(h.Boot());
    clock.now += kDay;
    h.StepUntil([] { return DailyBonusUI::IsVisible(); }, 2.0f);
    h.StepSeconds(0.5f);
    auto played = [&](const std::string& group) {
        std::string clip;
        for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups())
            if (group == e.group) clip = std::string(e.clip) + ".wav";
        EXPECT_FALSE(clip.empty()) << group;
        return std::count_if(rec->events().begin(), rec->events().end(), [&](const auto& e) {
            return e.op == engine::RecordingAudioBackend::Op::Play && e.clip == clip;
        });
    };
    EXPECT_EQ(played("Bonus"), 0);
    ASSERT_TRUE(h.Press("SpinButton"));
    DailyBonusUI* reel = h.Scene().DailyBonusReel;
    h.StepUntil([&] { return !reel->Spinning() && !reel->Settling(); }, 20.0f);
    h.Step(2);
    EXPECT_EQ(played("Bonus"), 1);
    EXPECT_GE(played("BonusClick"), 3);
    EXPECT_EQ(played("BonusBell"), 1);
}

}  // namespace
