// The continue offers and the interstitial: prices, the shared watch cool-down, each showing acting
// once, and the pending action of the interstitial.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "match/GameManager.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"
#include "services/IAPManager.h"
#include "services/Prefs.h"
#include "ui/GameUIManager.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace {

using PlayerControl::PlayerProfile;
using UI::Game::ContinueOfferPopup;
using UI::Game::InterstitialAdPopUp;

TEST(ContinueOffers, TheCountdownReadsHoursMinutesAndSecondsRoundedUp) {
    struct Case {
        float left;
        const char* text;
    };
    for (const Case c : {Case{3725.0f, "01:02:05"}, Case{0.2f, "00:00:01"}, Case{0.0f, "00:00:00"},
                         Case{59.5f, "00:01:00"}, Case{-3.0f, "00:00:00"}, Case{360000.0f, "100:00:00"}})
        EXPECT_EQ(ContinueOfferPopup::FormatCountdown(c.left), c.text) << c.left;
}

// A level lost by a missed shot, with the offer shown.
struct Lost {
    Scenes::GameHarness h;
    UI::Game::GameUISection* section = nullptr;
    std::int64_t now = 2'000'000'000;

    explicit Lost(bool timeOut = false, std::int64_t coins = 500) {
        EXPECT_TRUE(h.Boot());
        ContinueOfferPopup::SetClock([this] { return now; });
        PlayerProfile::SetLongValue("SoftCurrency", coins, true);
        section = h.Interface()->GameSection();
        EXPECT_TRUE(h.StartLevel(0));
        if (timeOut) {
            h.PlanTaps({0.5f});
            h.StepSeconds(1.0f);
            h.Game()->SetLevelTime(0.0f);
        } else {
            h.PlanTaps({0.5f, 1.0f});
        }
        EXPECT_TRUE(h.StepUntil([&] { return Offer(timeOut)->IsShowing(); }, 6.0f));
        h.StepSeconds(0.5f);
    }
    ContinueOfferPopup* Offer(bool timeOut) const {
        return timeOut ? static_cast<ContinueOfferPopup*>(section->LevelTimeEnd()) : section->HealthEnd();
    }
    std::string Root(bool timeOut) const {
        return std::string(timeOut ? "LevelTimeEndPopup" : "HealthEndPopup") + "/Column/Panel/";
    }
};

TEST(ContinueOffers, EachButtonActsOncePerShowingWhateverTheTaps) {
    for (const char* button : {"PayButton", "CloseButton", "WatchButton"}) {
        for (bool timeOut : {false, true}) {
            SCOPED_TRACE(std::string(button) + (timeOut ? " (time)" : " (health)"));
            engine::Runtime rt;
            Lost l(timeOut);
            int interstitials = 0;
            auto sub = InterstitialAdPopUp::Open().Subscribe(
                [&](const SignalsFramework::NonAllocTuple<std::function<void()>, bool>&) {
                    ++interstitials;
                });
            const std::int64_t coins = PlayerProfile::GetLongValue("SoftCurrency");
            const std::int64_t tries = PlayerProfile::GetLongValue("ltc_0");
            const std::int32_t plays = PlayerProfile::Instance()->LevelCount();
            const std::string name = l.Root(timeOut) + button;
            ASSERT_TRUE(l.h.Press(name));
            l.h.Press(name);                    // a double tap
            l.Offer(timeOut)->OnPayBtnClick();  // and the code paths behind every button
            l.Offer(timeOut)->OnCloseBtn();
            l.Offer(timeOut)->OnWatchAdsBtn();
            const std::string b = button;
            // The free continue waits for the interstitial to be closed.
            if (b == "WatchButton") {
                EXPECT_NE(PlayerProfile::GetLongValue("ltc_0"), tries + 1);
                ASSERT_TRUE(l.h.Press("Interstitial/Column/CloseButton"));
                l.h.Press("Interstitial/Column/CloseButton");
            }
            l.h.StepSeconds(0.1f);
            const std::int64_t price = timeOut ? 50 : 100;
            EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), coins - (b == "PayButton" ? price : 0));
            EXPECT_EQ(interstitials, b == "WatchButton" ? 1 : 0);
            // Paying, closing and watching each start one new attempt.
            EXPECT_EQ(PlayerProfile::GetLongValue("ltc_0"), tries + 1);
            // Closing the health offer counts a play; closing the time offer does not.
            EXPECT_EQ(PlayerProfile::Instance()->LevelCount(),
                      plays + (b == "CloseButton" && !timeOut ? 1 : 0));
            EXPECT_EQ(l.h.Game()->CurrentState(), GM::GameManager::State::GameRunning);
            sub.Dispose();
        }
    }
}

TEST(ContinueOffers, WithTooFewCoinsPayingDoesNothingAndSaysSo) {
    Lost l(false, 20);
    EXPECT_TRUE(l.h.IsShown(l.Root(false) + "NotEnough"));
    EXPECT_EQ(l.h.TextOf(l.Root(false) + "PayButton/Face/Price/Text"), "100");
    l.h.Press(l.Root(false) + "PayButton");
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 20);
    EXPECT_TRUE(l.Offer(false)->IsShowing());
}

TEST(ContinueOffers, TheWatchCoolDownIsSharedSixtyFourBitAndNeverLongerThanItsSetting) {
    Lost l;
    // Watching starts the cool-down in the preferences, past 2038 too.
    l.now = 5'000'000'000;
    ASSERT_TRUE(l.h.Press(l.Root(false) + "WatchButton"));
    EXPECT_EQ(Integration::Prefs::Store().GetString(ContinueOfferPopup::ReloadAdsTimerKey), "5000000000");
    l.h.StepSeconds(1.0f);
    // The time offer 100 s later: 200 s of the 300 s left, as a countdown instead of the button.
    l.now += 100;
    auto* timeOffer = l.section->LevelTimeEnd();
    timeOffer->Init(0);
    timeOffer->Show();
    l.h.Step();
    EXPECT_NEAR(timeOffer->TimerLeft(), 200.0f, 0.1f);
    EXPECT_TRUE(l.h.IsShown("LevelTimeEndPopup/Column/Panel/TimerButton"));
    EXPECT_FALSE(l.h.IsShown("LevelTimeEndPopup/Column/Panel/WatchButton"));
    EXPECT_EQ(timeOffer->TimerTextValue(), "00:03:20");
    timeOffer->Hide();
    // A clock moved back an hour: the wait is the setting's, not an hour more.
    l.now -= 3600;
    timeOffer->Init(0);
    EXPECT_NEAR(timeOffer->TimerLeft(), 300.0f, 0.1f);
}

struct FakeStore : Purchasing::IStore {
    std::optional<Purchasing::ProductMetadata> Metadata(const std::string&) override {
        return Purchasing::ProductMetadata{1.99, "EUR"};
    }
    void Purchase(const std::string& id) override { asked.push_back(id); }
    std::vector<std::string> asked;
};

TEST(Interstitial, ItsActionRunsOnceAndALatePurchaseReplaysNothing) {
    Scenes::GameHarness h;
    ASSERT_TRUE(h.Boot());
    auto store = std::make_shared<FakeStore>();
    Purchasing::IAPManager::UseStore(store);
    auto* popup = engine::Runtime::Current().FindObjectOfType<InterstitialAdPopUp>();
    ASSERT_NE(popup, nullptr);
    int runs = 0;
    InterstitialAdPopUp::Open().Fire([&] { ++runs; }, false);
    EXPECT_TRUE(popup->IsShowing());
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.TextOf("NoAdsButton"), "Remove ads 1.99 EUR");
    // Skipping unlocks after "ads_skip_timer" seconds.
    h.Press("Interstitial/Column/CloseButton");
    EXPECT_EQ(runs, 0);
    h.StepSeconds(5.0f);
    ASSERT_TRUE(h.Press("Interstitial/Column/CloseButton"));
    h.Press("Interstitial/Column/CloseButton");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(popup->HasPendingAction());
    // A purchase delivered later (deferred, restored) finds no popup and no action.
    Purchasing::IAPManager::ProcessPurchase(Purchasing::IAPManager::kNoAdsProductId);
    EXPECT_EQ(runs, 1);

    // Bought from the popup: the action runs once and the popup goes. The next banner is loaded
    // as soon as the last one closes.
    h.StepSeconds(0.2f);
    InterstitialAdPopUp::Open().Fire([&] { ++runs; }, true);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FALSE(h.IsShown("NoAdsButton")) << "the offers' interstitial offers no purchase";
    Purchasing::IAPManager::ProcessPurchase(Purchasing::IAPManager::kNoAdsProductId);
    Purchasing::IAPManager::ProcessPurchase(Purchasing::IAPManager::kNoAdsProductId);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(popup->IsShowing());
    Purchasing::IAPManager::UseStore(nullptr);
}

TEST(Interstitial, BetweenLevelsItIsSkippedWithNoAdsButTheOffersStillShowIt) {
    Scenes::GameHarness h;
    ASSERT_TRUE(h.Boot());
    auto* popup = engine::Runtime::Current().FindObjectOfType<InterstitialAdPopUp>();
    PlayerProfile::SetBoolValue("noAds", true, true);
    int runs = 0;
    InterstitialAdPopUp::Open().Fire([&] { ++runs; }, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(popup->IsShowing());
    InterstitialAdPopUp::Open().Fire([&] { ++runs; }, true);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(runs, 1);
    popup->Close();
    EXPECT_EQ(runs, 2);
}

}  // namespace
