#pragma once
// What the daily bonus and tutorial tests share: the harness booted as a new or returning player,
// and the few presses and waits a player's first start is made of.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITest.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "meta/tutorial/TutorialManager.h"
#include "scenes/harness/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace metatest {

// A fixed clock the tests move by hand.
struct FakeClock {
    std::int64_t now = 1'800'000'000;
    FakeClock() {
        DailyBonus::DailyBonusManager::SetClock([this] { return now; });
    }
    ~FakeClock() { DailyBonus::DailyBonusManager::SetClock(nullptr); }
};

inline Scenes::HarnessOptions Options(bool newPlayer) {
    Scenes::HarnessOptions o;
    o.NewPlayer = newPlayer;
    return o;
}

inline bool RewardShowing(Scenes::GameHarness& h) {
    UI::Game::RewardPopupSlot* popup = h.Interface()->GameSection()->RewardPopup();
    return popup && popup->IsShowing();
}

inline void CloseInterstitial(Scenes::GameHarness& h) {
    auto* inter = engine::Runtime::Current().FindObjectOfType<UI::Game::InterstitialAdPopUp>();
    if (inter && inter->IsShowing()) {
        // The banner's skip button unlocks after its countdown ("ads_skip_timer", 5 s).
        auto skipUnlocked = [] {
            engine::GameObject* close = engine::ui::FindUIObject("Interstitial/Column/CloseButton");
            engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
            return button && button->IsInteractable();
        };
        EXPECT_TRUE(h.StepUntil(skipUnlocked, 6.0f));
        EXPECT_TRUE(h.Press("Interstitial/Column/CloseButton"));
    }
}

inline bool OnMenu(Scenes::GameHarness& h) {
    return h.Interface()->CurrentState() == UI::GameUIManager::State::MainMenu &&
           !h.Interface()->IsTransitionRunning();
}

}  // namespace metatest
