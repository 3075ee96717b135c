// The stats and the settings as a player reaches them: from the main menu's buttons, through the
// real loop, with the sound heard through a recording device.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "pitch/SoundBank.h"
#include "pitch/SoundsManager.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"
#include "services/Analytics.h"
#include "ui/PhysicalBackButton.h"

namespace {

namespace fs = std::filesystem;

// Finds the clip file behind a named sound group, or an empty string for an unknown one, so that
// the test can recognise a click among the recorded sounds. The test plays two runs of the game
// over one data folder. In the first, the settings and stats screens are worked through their
// buttons while a recording backend tells what would be heard. The second builds everything anew
// and has to find the mute and the team name that the first one left. The first run therefore has
// to end with the sound switched off.
std::string ClipOf(const std::string& group) {
    for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups())
        if (group == e.group) return std::string(e.clip) + ".wav";
    return {};
}

TEST(MenuOverlays, SettingsFromTheMenuSilenceTheGameAndStatsShowTheTeam) {
    const fs::path dir = fs::temp_directory_path() / "pd_menu_overlays";
    // Anything left by an earlier, interrupted run would be loaded as the saved profile, and the
    // first run has to start with the sound on.
    fs::remove_all(dir);
    {
        engine::Runtime rt;
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Ownership moves to the audio manager on the next line, so this plain pointer is the
        // test's only way to the recording and lasts no longer than the installed backend.
        engine::RecordingAudioBackend* rec = backend.get();
        engine::AudioManager::SetBackend(std::move(backend));
        Integration::Analytics::KeepRecorded();
        Scenes::HarnessOptions o;
        o.DataDir = dir;
        Scenes::GameHarness h(o);
        ASSERT_TRUE(h.Boot()) << h.Error();
        h.StepSeconds(1.5f);
        const std::string theme = std::string(Sounds::SoundBank::MusicClip) + ".wav";
        // The checks for silence further down mean something only because the theme is shown to be
        // audible here.
        ASSERT_GT(rec->PlayingVolume(theme), 0.0f) << "the menu's theme plays";

        ASSERT_TRUE(h.Press("SettingsButton"));
        h.StepSeconds(0.5f);
        EXPECT_TRUE(h.IsShown("SettingsMenu/Root"));
        EXPECT_EQ(h.TextOf("SoundToggle/Caption"), "Sound");
        EXPECT_FALSE(h.Press("LevelButton_1")) << "the menu behind takes no press";

        const std::string click = ClipOf("Select");
        // With an empty name no event would match, and the later check for zero clicks would pass
        // without testing anything.
        ASSERT_FALSE(click.empty());
        // Counts plays above zero volume only. A muted click may still be played by the game, but
        // it isn't one the player hears.
        auto audibleClicks = [&] {
            int n = 0;
            for (const auto& e : rec->events())
                n += e.clip == click && e.op == engine::RecordingAudioBackend::Op::Play && e.volume > 0.0f;
            return n;
        };
        // A switch clicks like a button.
        rec->ClearEvents();
        ASSERT_TRUE(h.Press("VibrationToggle"));
        h.StepSeconds(0.1f);
        EXPECT_EQ(audibleClicks(), 1);
        EXPECT_FALSE(PlayerControl::PlayerProfile::Instance()->VibrationEnabled());
        ASSERT_TRUE(h.Press("VibrationToggle"));

        ASSERT_TRUE(h.Press("SoundToggle"));
        h.StepSeconds(0.2f);
        EXPECT_TRUE(PlayerControl::PlayerProfile::GetBoolValue("MuteSound"));
        EXPECT_EQ(rec->PlayingVolume(theme), 0.0f) << "the music went quiet";
        // A press clicks as always, but nothing is heard.
        rec->ClearEvents();
        // Music is switched off while the sound is already off: the two switches are separate, and
        // each keeps its own state.
        ASSERT_TRUE(h.Press("MusicToggle"));
        h.StepSeconds(0.1f);
        EXPECT_EQ(audibleClicks(), 0) << "a muted click is silent";
        EXPECT_TRUE(Sounds::SoundsManager::MusicMuted());

        // Sound back on, music still off: the effects play again, the theme stays quiet.
        ASSERT_TRUE(h.Press("SoundToggle"));
        h.StepSeconds(1.5f);
        // The sound is on again by now, so it is the music switch alone that keeps the theme
        // quiet.
        EXPECT_EQ(rec->PlayingVolume(theme), 0.0f);
        ASSERT_TRUE(h.Press("MusicToggle"));
        h.StepSeconds(1.5f);
        EXPECT_GT(rec->PlayingVolume(theme), 0.0f) << "music back on";

        UI::PhysicalBackButton::Press();
        h.StepSeconds(0.5f);
        EXPECT_FALSE(h.IsShown("SettingsMenu/Root"));

        PlayerControl::PlayerProfile::SetStringValue("TeamName", std::string("Dash United"), true);
        ASSERT_TRUE(h.Press("StatsButton"));
        h.StepSeconds(0.5f);
        EXPECT_TRUE(h.IsShown("StatsScreen/Root"));
        EXPECT_EQ(h.TextOf("TeamNameField/Text"), "Dash United");
        // Without a known position the field shows dashes, not a zero.
        EXPECT_EQ(h.TextOf("Position/Value"), "---");
        ASSERT_TRUE(h.Press("DoneButton"));
        h.StepSeconds(0.5f);
        EXPECT_FALSE(h.IsShown("StatsScreen/Root"));
        // Sound off again for the next run.
        ASSERT_TRUE(h.Press("SettingsButton"));
        h.StepSeconds(0.5f);
        ASSERT_TRUE(h.Press("SoundToggle"));
        UI::PhysicalBackButton::Press();
        h.StepSeconds(0.5f);
        ASSERT_TRUE(h.Press("LevelButton_1")) << "the map takes presses again";
        engine::Application::Quit();
    }
    {
        // The sound switch and the name were kept: a new run starts muted.
        engine::Runtime rt;
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        engine::RecordingAudioBackend* rec = backend.get();
        engine::AudioManager::SetBackend(std::move(backend));
        Scenes::HarnessOptions o;
        // The same folder as the first run, and the only thing the two runs share on purpose.
        o.DataDir = dir;
        Scenes::GameHarness h(o);
        ASSERT_TRUE(h.Boot()) << h.Error();
        // As long a wait as in the first run, where the theme was audible by then, so a volume of
        // 0 means muted and not merely late.
        h.StepSeconds(1.5f);
        EXPECT_TRUE(PlayerControl::PlayerProfile::GetBoolValue("MuteSound"));
        EXPECT_EQ(rec->PlayingVolume(std::string(Sounds::SoundBank::MusicClip) + ".wav"), 0.0f);
        EXPECT_EQ(PlayerControl::PlayerProfile::GetStringValue("TeamName").value_or(""), "Dash United");
    }
    fs::remove_all(dir);
}

}  // namespace
