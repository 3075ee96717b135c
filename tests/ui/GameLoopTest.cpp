// The whole loop as a player plays it, through the interface's buttons only: the main menu, level 1
// picked on the map and won, the reward popup, on to level 2, lost, the continue offer paid, won,
// and home; then the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITest.h"
#include "match/GameManager.h"
#include "pitch/SoundBank.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace {

using Result = Scenes::LevelOutcome::Result;
using Kind = Scenes::HarnessEvent::Kind;
using UI::GameUIManager;
namespace fs = std::filesystem;

// The taps of level 2 are found by playing: the loop is deterministic, so a tap that works in one
// play works in the next, and a retuned level does not break the test.
struct Taps {
    float pass1 = 0.4f;
    float lose = -1.0f;       // the second pass, which must miss
    float afterPass = -1.0f;  // seconds after the continue
    float afterShot = -1.0f;
};

struct Played {
    bool firstPassWon = false;
    bool lost = false;
    bool secondPassWon = false;
    bool won = false;
    bool home = false;
    std::int64_t coinsBeforePay = -1, coinsAfterPay = -1, coinsAtHome = -1;
    std::string offerBalance, offerPrice, rewardTitle;
};

int Count(const Scenes::GameHarness& h, Kind kind) {
    int n = 0;
    for (const auto& e : h.Events())
        n += e.Type == kind;
    return n;
}

UI::Game::GameUISection* Section(Scenes::GameHarness& h) {
    return h.Interface()->GameSection();
}

bool RewardShowing(Scenes::GameHarness& h) {
    UI::Game::RewardPopupSlot* popup = Section(h)->RewardPopup();
    return popup && popup->IsShowing();
}

// Closes the interstitial (it shows before the next level and before going home).
void CloseInterstitial(Scenes::GameHarness& h) {
    auto* inter = engine::Runtime::Current().FindObjectOfType<UI::Game::InterstitialAdPopUp>();
    // Held back by its time limit, the interstitial lets the action run at once.
    if (inter->IsShowing()) {
        EXPECT_TRUE(h.Press("Interstitial/Column/CloseButton"));
    }
}

Played Play(const Taps& taps, const fs::path& dataDir, bool checks) {
    Played r;
    engine::Runtime rt;
    Scenes::HarnessOptions o;
    o.DataDir = dataDir;
    Scenes::GameHarness h(o);
    if (!h.Boot()) {
        ADD_FAILURE() << h.Error();
        return r;
    }
    GameUIManager* ui = h.Interface();
    GM::GameManager* gm = h.Game();
    if (checks) {
        EXPECT_EQ(ui->CurrentState(), GameUIManager::State::MainMenu);
        EXPECT_TRUE(h.IsShown("LevelButton_1"));
        EXPECT_EQ(h.TextOf("LevelButton_1"), "1");
        // Level 2 is locked: pressing it starts nothing.
        h.Press("LevelButton_2");
        h.StepSeconds(1.0f);
        EXPECT_EQ(ui->CurrentState(), GameUIManager::State::MainMenu);
    }
    // Level 1 from the map.
    EXPECT_TRUE(h.Press("LevelButton_1"));
    EXPECT_EQ(ui->CurrentState(), GameUIManager::State::MainMenu) << "the move into the level runs first";
    h.StepUntil([&] { return ui->CurrentState() == GameUIManager::State::Game && h.Events().size() > 0; },
                2.0f);
    EXPECT_EQ(gm->CurrentLevelIndex(), 0);
    h.PlanTaps({0.5f, 1.8f});
    h.StepUntil([&] { return RewardShowing(h); }, 15.0f);
    EXPECT_TRUE(RewardShowing(h)) << "level 1 is won and its reward shows";
    r.rewardTitle = h.TextOf("RewardPopup/Panel/Ribbon/Title");
    h.StepSeconds(2.0f);  // the stars and the reward play in before the buttons take a press
    EXPECT_TRUE(h.Press("NextButton"));
    CloseInterstitial(h);
    h.StepUntil([&] { return gm->CurrentLevelIndex() == 1 && !h.Events().empty(); }, 2.0f);
    EXPECT_EQ(gm->CurrentLevelIndex(), 1);

    // Level 2: the first pass, then a miss.
    std::vector<float> planned{taps.pass1};
    if (taps.lose > 0.0f) planned.push_back(taps.lose);
    h.PlanTaps(planned);
    h.StepUntil([&] { return Count(h, Kind::HealthEnded) > 0 || h.LevelEnded() || h.LevelElapsed() > 4.0f; },
                6.0f);
    r.firstPassWon = Count(h, Kind::PassCompleted) >= 1;
    r.lost = Count(h, Kind::HealthEnded) > 0 && Count(h, Kind::PassCompleted) == 1;
    if (!r.lost || taps.afterPass < 0.0f) return r;

    // The failure notice, then the offer; pay.
    UI::Game::HealthEndPopup* offer = Section(h)->HealthEnd();
    h.StepUntil([&] { return offer->IsShowing(); }, 5.0f);
    EXPECT_TRUE(offer->IsShowing());
    h.StepSeconds(0.4f);
    r.offerBalance = h.TextOf("HealthEndPopup/Column/Panel/Balance/Text");
    r.offerPrice = h.TextOf("HealthEndPopup/Column/Panel/PayButton/Face/Price/Text");
    r.coinsBeforePay = PlayerControl::PlayerProfile::GetLongValue("SoftCurrency");
    EXPECT_TRUE(h.Press("PayButton"));
    // A second tap on the leaving popup charges nothing more.
    h.Press("PayButton");
    r.coinsAfterPay = PlayerControl::PlayerProfile::GetLongValue("SoftCurrency");
    h.StepUntil([&] { return gm->CurrentState() == GM::GameManager::State::GameRunning; }, 2.0f);
    const float c = h.LevelElapsed();
    std::vector<float> more{c + taps.afterPass};
    if (taps.afterShot > 0.0f) more.push_back(c + taps.afterShot);
    h.PlanTaps(more);
    h.StepUntil([&] { return h.LevelEnded(); }, 8.0f);
    r.secondPassWon = Count(h, Kind::PassCompleted) >= 2;
    r.won = h.Outcome().Outcome == Result::Won;
    if (!r.won) return r;

    // Home from the reward popup.
    h.StepUntil([&] { return RewardShowing(h); }, 5.0f);
    h.StepSeconds(2.0f);
    EXPECT_TRUE(h.Press("RewardPopup/Panel/HomeButton"));
    CloseInterstitial(h);
    h.StepSeconds(0.5f);
    r.home = ui->CurrentState() == GameUIManager::State::MainMenu && h.IsShown("LevelButton_3");
    if (checks) {
        EXPECT_EQ(h.TextOf("LevelButton_3"), "3") << "level 3 is open now";
    }
    r.coinsAtHome = PlayerControl::PlayerProfile::GetLongValue("SoftCurrency");
    // Closing the game saves the profile.
    engine::Application::Quit();
    return r;
}

// The first tap from `from` on for which `ok` holds, in steps of 0.05 s.
std::optional<float> Search(float from, float to, const std::function<bool(float)>& ok) {
    for (float t = from; t < to; t += 0.05f)
        if (ok(t)) return t;
    return std::nullopt;
}

TEST(GameLoop, MenuLevelOneRewardLevelTwoLostPaidWonAndHome) {
    const fs::path scratch = fs::temp_directory_path() / "pd_loop_search";
    auto fresh = [&] {
        fs::remove_all(scratch);
        return scratch;
    };
    Taps taps;
    auto p1 = Search(0.3f, 3.0f, [&](float t) {
        Taps x = taps;
        x.pass1 = t;
        return Play(x, fresh(), false).firstPassWon;
    });
    ASSERT_TRUE(p1);
    taps.pass1 = *p1;
    auto lose = Search(*p1 + 0.3f, *p1 + 3.0f, [&](float t) {
        Taps x = taps;
        x.lose = t;
        return Play(x, fresh(), false).lost;
    });
    ASSERT_TRUE(lose) << "no tap misses the second pass of level 2";
    taps.lose = *lose;
    auto pass = Search(0.2f, 3.0f, [&](float t) {
        Taps x = taps;
        x.afterPass = t;
        return Play(x, fresh(), false).secondPassWon;
    });
    ASSERT_TRUE(pass);
    taps.afterPass = *pass;
    auto shot = Search(*pass + 0.3f, *pass + 3.5f, [&](float t) {
        Taps x = taps;
        x.afterShot = t;
        return Play(x, fresh(), false).won;
    });
    ASSERT_TRUE(shot);
    taps.afterShot = *shot;

    // The play for real, checked on the way, with a profile kept on disk.
    const fs::path dir = fs::temp_directory_path() / "pd_loop_profile";
    fs::remove_all(dir);
    Played r = Play(taps, dir, true);
    EXPECT_EQ(r.rewardTitle, "Level 1");
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.home);
    EXPECT_EQ(r.offerPrice, "100");
    EXPECT_EQ(r.offerBalance, std::to_string(r.coinsBeforePay));
    EXPECT_EQ(r.coinsAfterPay, r.coinsBeforePay - 100) << "paid once";

    // What the saved profile holds, read back in a new game.
    {
        engine::Runtime rt;
        Scenes::HarnessOptions o;
        o.DataDir = dir;
        Scenes::GameHarness h(o);
        ASSERT_TRUE(h.Boot()) << h.Error();
        EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("CurrentLevel"), 2);
        EXPECT_GT(PlayerControl::PlayerProfile::GetLongValue("spl_0"), 0);
        EXPECT_GT(PlayerControl::PlayerProfile::GetLongValue("spl_1"), 0);
        EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("SoftCurrency"), r.coinsAtHome);
        EXPECT_GE(r.coinsAtHome, r.coinsAfterPay);
        EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("ltc_0"), 1);
        EXPECT_GE(PlayerControl::PlayerProfile::GetLongValue("ltc_1"), 1);
        EXPECT_EQ(h.TextOf("LevelButton_3"), "3");
    }
    fs::remove_all(dir);
    fs::remove_all(scratch);
}

// The interface's own sounds, heard through a recording device: the menu plays the theme, a
// pressed button clicks once, the match's taps never click, and the reward popup's count ticks.
TEST(GameLoop, TheMenuPlaysTheThemeButtonsClickAndTheRewardCountTicks) {
    const fs::path dir = fs::temp_directory_path() / "pd_loop_sounds";
    fs::remove_all(dir);
    {
        engine::Runtime rt;
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        engine::RecordingAudioBackend* rec = backend.get();
        engine::AudioManager::SetBackend(std::move(backend));
        Scenes::HarnessOptions o;
        o.DataDir = dir;
        Scenes::GameHarness h(o);
        ASSERT_TRUE(h.Boot()) << h.Error();
        // How often a group was started since the last clear (every group has a clip of its own).
        auto played = [&](const std::string& group) {
            std::string clip;
            for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups())
                if (group == e.group) clip = std::string(e.clip) + ".wav";
            if (group == "MainTheme") clip = std::string(Sounds::SoundBank::MusicClip) + ".wav";
            EXPECT_FALSE(clip.empty()) << group;
            return std::count_if(rec->events().begin(), rec->events().end(), [&](const auto& e) {
                return e.op == engine::RecordingAudioBackend::Op::Play && e.clip == clip;
            });
        };
        GameUIManager* ui = h.Interface();
        h.StepSeconds(0.5f);
        EXPECT_EQ(played("MainTheme"), 1) << "the menu opens with the theme";
        EXPECT_EQ(played("Select"), 0) << "nothing pressed yet";

        rec->ClearEvents();
        EXPECT_TRUE(h.Press("LevelButton_1"));
        EXPECT_EQ(played("Select"), 1);
        h.StepUntil([&] { return ui->CurrentState() == GameUIManager::State::Game && h.Events().size() > 0; },
                    2.0f);
        rec->ClearEvents();
        h.PlanTaps({0.5f, 1.8f});
        h.StepUntil([&] { return RewardShowing(h); }, 15.0f);
        ASSERT_TRUE(RewardShowing(h));
        EXPECT_EQ(played("Select"), 0) << "a tap on the pitch is no button press";

        rec->ClearEvents();
        h.StepSeconds(4.0f);  // the stars pop in, the score and the coins count up
        EXPECT_GE(played("CounterStars"), 1);
        EXPECT_GE(played("Counter"), 3) << "the counting numbers tick as they move on";
        EXPECT_EQ(played("Select"), 0);

        rec->ClearEvents();
        EXPECT_TRUE(h.Press("RewardPopup/Panel/HomeButton"));
        EXPECT_EQ(played("Select"), 1) << "one press, one click";
    }
    fs::remove_all(dir);
}

}  // namespace
