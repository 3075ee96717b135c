// The settings overlay on its own canvas: the switches drive and follow their settings, a press
// acts once, links open only as web addresses and only after the terms' delay, the achievements
// need a connection, and the events reach the analytics.
#include "ui/settings/SettingsMenuUISection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ScreensSettingsSupport.h"
#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IConnectivityProbe.h"
#include "engine/io/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroupUI.h"
#include "engine/ui/ToggleUI.h"
#include "engine/ui/UITest.h"
#include "framework/Connectivity.h"
#include "localization/CultureManager.h"
#include "localization/LocalizationLoader.h"
#include "pitch/SoundsManager.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/NativeLogin.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "ui/MenuOverlays.h"
#include "ui/PhysicalBackButton.h"

namespace {

using PlayerControl::PlayerProfile;
using screenstest::Screen;
using UI::SettingsMenu::AchievementsBtn;
using UI::SettingsMenu::SettingsMenuUISection;

// Each test begins with the menu fully shown, a working connection and an empty analytics record.
// The probe and the opener are shared with the code under test, so a test can change the
// connection or read the opened links while the menu is in use.
struct SettingsFixture : ::testing::Test {
    Screen screen;
    std::shared_ptr<engine::FakeConnectivityProbe> probe =
        std::make_shared<engine::FakeConnectivityProbe>(true);
    std::shared_ptr<engine::RecordingUrlOpener> opener = std::make_shared<engine::RecordingUrlOpener>();
    SettingsMenuUISection* menu = nullptr;

    // The order matters. The probe is set before connectivity starts, and the settings are
    // published before the menu is built. The half second lets the menu fade in, and the record is
    // cleared last so that events from opening it do not enter a test's counts.
    void SetUp() override {
        Utility::Connectivity::SetProbe(probe);
        Utility::Connectivity::Start();
        engine::Url::SetOpener(opener);
        Integration::Analytics::KeepRecorded();
        screenstest::PublishSettings();
        menu = UI::BuildSettingsMenu(screen.canvas->transform());
        Screen::Frames(2);
        menu->Show();
        Screen::Seconds(0.5f);
        Integration::Analytics::ClearRecorded();
    }

    // Counts the popup events that carry exactly this action. An event without an action adds
    // nothing, and the action must be stored as a string, because std::get throws for any other
    // type.
    static int PopupActions(std::string_view action) {
        int n = 0;
        for (const auto& e : Integration::Analytics::Recorded()) {
            if (e.Name != Integration::AnalyticsEvents::Popup) continue;
            const auto* a = e.Find("action");
            n += a && std::get<std::string>(*a) == action;
        }
        return n;
    }
    // Works only after the settings are published, as SetUISetting returns without a change when
    // there are none. The key appears twice because the whole entry is replaced, so the new one
    // must carry the same Id.
    static void SetRemoteLink(const std::string& url) {
        screenstest::SetUISetting(RuntimeSettings::SettingsConst::TermsAndConditionsLink,
                                  RuntimeSettings::LocalSettingsData::String(
                                      RuntimeSettings::SettingsConst::TermsAndConditionsLink, url));
    }
};

TEST_F(SettingsFixture, SwitchesStoreTheirSettingsAndFollowChangesFromElsewhere) {
    auto* sound = engine::ui::FindUIObject("SoundToggle")->GetComponent<engine::ToggleUI>();
    ASSERT_NE(sound, nullptr);
    // The switch and the setting are opposites: on means that MuteSound is false, so one press
    // stores true and turns the switch off.
    EXPECT_TRUE(sound->IsOn());
    ASSERT_TRUE(engine::ui::Press("SoundToggle"));
    EXPECT_TRUE(PlayerProfile::GetBoolValue("MuteSound"));
    EXPECT_FALSE(sound->IsOn());
    EXPECT_FALSE(engine::ui::FindUIObject("SoundToggle/Switch/KnobOn")) << "the knob moved to off";
    EXPECT_EQ(PopupActions("sound"), 1);
    // The setting changed elsewhere: the switch follows without storing it again.
    PlayerProfile::SetBoolValue("MuteSound", false, true);
    EXPECT_TRUE(sound->IsOn());

    // Two presses check both directions, and the sound is left unmuted at the end.
    ASSERT_TRUE(engine::ui::Press("MusicToggle"));
    EXPECT_TRUE(Sounds::SoundsManager::MusicMuted());
    ASSERT_TRUE(engine::ui::Press("MusicToggle"));
    EXPECT_FALSE(Sounds::SoundsManager::MusicMuted());

    // This setting is not inverted: the switch starts on, and one press stores false.
    ASSERT_TRUE(engine::ui::Press("VibrationToggle"));
    EXPECT_FALSE(PlayerProfile::Instance()->VibrationEnabled());
}

TEST_F(SettingsFixture, CloseAndTheBackKeyFadeItOutAndTheBackKeyQuitsAgain) {
    EXPECT_TRUE(menu->IsShowing());
    UI::PhysicalBackButton::Press();
    Screen::Seconds(0.5f);
    EXPECT_FALSE(menu->IsShowing());
    EXPECT_FALSE(menu->_root.get()->activeSelf());
    EXPECT_EQ(PopupActions("close"), 1);
    // The result is not checked, because what counts is that the stored setting did not change.
    engine::ui::Press("SoundToggle");
    EXPECT_FALSE(PlayerProfile::GetBoolValue("MuteSound")) << "hidden: nothing to press";

    // Showing the menu again gives the close button its own run, and also proves that the menu can
    // return after a fade-out.
    menu->Show();
    Screen::Seconds(0.5f);
    ASSERT_TRUE(engine::ui::Press("SettingsMenu/Root/Column/Panel/CloseButton"));
    Screen::Seconds(0.5f);
    EXPECT_FALSE(menu->IsShowing());
}

TEST_F(SettingsFixture, TheTermsOpenAfterTheirDelayAndOnlyWebAddressesOpen) {
    SetRemoteLink("https://pitchdash.example.com/terms");
    ASSERT_TRUE(engine::ui::Press("TermsButton"));
    Screen::Frames(6);  // 0.1 s
    EXPECT_TRUE(opener->opened.empty()) << "not at once";
    // With the six frames before, 24 frames or 0.4 s have passed, so the delay must lie between
    // 0.1 s and 0.4 s.
    Screen::Seconds(0.3f);
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://pitchdash.example.com/terms"});

    // Switched off during the wait: nothing opens.
    ASSERT_TRUE(engine::ui::Press("TermsButton"));
    // Three frames are 0.05 s, which is still inside the wait, so the button goes away with its
    // link pending.
    Screen::Frames(3);
    engine::ui::FindUIObject("TermsButton")->SetActive(false);
    Screen::Seconds(0.5f);
    // The one entry is from the first press.
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(SettingsFixture, ABadRemoteLinkIsRefusedAndThePlayerIsTold) {
    // A well-formed address with a file scheme: it is refused for its scheme, not for being
    // unreadable.
    SetRemoteLink("file:///home/player/.ssh/id_rsa");
    ASSERT_TRUE(engine::ui::Press("TermsButton"));
    // The wait outlasts the delay of the terms button, so an empty list means a refusal and not a
    // link that is still to come.
    Screen::Seconds(0.5f);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(menu->_notice.get()->text(), "The link cannot be opened here");
}

TEST_F(SettingsFixture, AchievementsActOncePerPressAndNeedAConnection) {
    int screens = 0;
    AchievementsBtn::SetAchievementsScreen([&] { ++screens; });
    int logins = 0;
    // Each sign-in attempt here ends in a failure, so counting failures counts attempts.
    auto counting = Integration::NativeLogin::LoginFailed().Subscribe([&](const std::string&) { ++logins; });
    // Not signed in: one press, one sign-in attempt; it fails (as it always does here) and says so.
    ASSERT_TRUE(engine::ui::Press("AchievementsButton"));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(menu->_notice.get()->text(), "Sign-in is not available");
    EXPECT_EQ(PopupActions("achievements"), 1);
    // Signed in: the screen opens once per press.
    Integration::NativeLogin::OnLoginSuccess();
    ASSERT_TRUE(engine::ui::Press("AchievementsButton"));
    EXPECT_EQ(screens, 1);
    // Still one: a signed-in player goes to the screen without another attempt.
    EXPECT_EQ(logins, 1);

    probe->SetReachable(false);
    // The button follows the connectivity service and not the probe directly, so time has to pass
    // before the lost connection shows.
    Screen::Seconds(1.5f);
    EXPECT_FALSE(engine::ui::FindButton("AchievementsButton")->interactable());
    engine::ui::Press("AchievementsButton");
    EXPECT_EQ(screens, 1);
    // The subscriber writes to a local variable, so it has to be removed before the test returns.
    counting.Dispose();
}

TEST_F(SettingsFixture, TheFreeRowTakesOneDropDown) {
    auto* language = engine::ui::FindUIObject("LanguageRow/Dropdown");
    ASSERT_NE(language, nullptr) << "the language row sits in the slot";
    EXPECT_EQ(language->GetComponent<engine::Dropdown>()->captionText()->text(), "English");
    // The slot holds one row, and a second request gets a null pointer, which callers have to
    // check for.
    EXPECT_EQ(menu->AddDropdownRow("Another", "Another"), nullptr) << "the slot is taken";
    // It opens over the panel, and choosing the language it shows keeps it.
    ASSERT_TRUE(engine::ui::Press("LanguageRow/Dropdown"));
    ASSERT_NE(engine::ui::FindUIObject("Dropdown List"), nullptr);
    const auto shipped = Localization::LocalizationLoader::ShippedCultures();
    // The options are named by their position in the shipped list, so a first place gives "Option
    // 0". If English were missing, the position would equal the list's size and the press below
    // would fail.
    const auto english = std::find(shipped.begin(), shipped.end(), "English") - shipped.begin();
    ASSERT_TRUE(engine::ui::Press("Option " + std::to_string(english)));
    EXPECT_EQ(engine::ui::FindUIObject("Dropdown List"), nullptr);
    EXPECT_EQ(Localization::CultureManager::CurrentCulture(), "English");
}

TEST_F(SettingsFixture, AToggleGroupErrorInAFrameIsLoggedAndRefused) {
    engine::GameObject* host = menu->gameObject();
    // The group is new and the music toggle was never added to it, which makes the notification
    // below an error.
    auto* group = host->AddComponent<engine::ToggleGroupUI>();
    auto* stranger = engine::ui::FindUIObject("MusicToggle")->GetComponent<engine::ToggleUI>();
    engine::Button* share = engine::ui::FindButton("ShareButton");
    // Raising the error from a click handler places it in the middle of the event handling, where
    // it must not stop the press.
    share->onClick.AddListener([&] { group->NotifyToggleOn(stranger); });
    // The sink has to exist before the press, or the message would be gone before anything could
    // capture it.
    engine::CapturingLogSink log;
    ASSERT_TRUE(engine::ui::Press("ShareButton"));
    Screen::Frames(2);
    EXPECT_TRUE(log.Contains("is not part of ToggleGroup"));
    EXPECT_TRUE(stranger->IsOn()) << "refused: nothing changed";
    EXPECT_EQ(PopupActions("share"), 1) << "the press went on to its own action";
}

}  // namespace
