/*
 * Drives the sound manager, the button components and the screens' cues against a recording
 * backend, and judges them by play counts, volumes and pitches. The fixture registers small groups
 * on WAV files it writes itself, while the tests outside it register the shipped bank. Time moves
 * only by hand, on two clocks: a Runtime tick starts components, and AudioManager::Update moves
 * the fades. AudioManager is static and shared, so the backend and the groups must be set before a
 * manager starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pitch/ButtonSoundClick.h"
#include "pitch/ButtonVibro.h"
#include "pitch/SoundBank.h"
#include "pitch/SoundCues.h"
#include "pitch/SoundsManager.h"
#include "pitch/Vibration.h"
#include "profile/PlayerProfile.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/profile/ProfileHarness.h"

namespace {

using engine::AudioManager;
using Sounds::SoundsManager;

// Each test gets its own data folder, profile and WAV folder, with one group for the crowd, one
// for a click and one playlist.
class SoundsTest : public testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        rec = backend.get();
        AudioManager::SetBackend(std::move(backend));
        // The 0.5 is the group's own volume: at level 1 the crowd is heard at 0.5, which the crowd
        // test reads back.
        AudioManager::AddGroup(
            {"Crowd", {audiotest::WriteWav(wavs.Path(), "crowd.wav", 2.0).string()}, 0.5f, true});
        AudioManager::AddGroup({"Select", {audiotest::WriteWav(wavs.Path(), "click.wav", 0.1).string()}});
        AudioManager::AddPlaylist(
            {"MainTheme", {audiotest::WriteWav(wavs.Path(), "music.wav", 3.0).string()}});
    }
    // Start has run by the time this returns, so the theme is already playing and the mute setting
    // is in force.
    SoundsManager* Manager() {
        auto* m = engine::GameObject::Create("Sounds")->AddComponent<SoundsManager>();
        engine::Runtime::Current().Tick(1.0f / 60.0f);  // Start
        return m;
    }
    // Moves the audio clock only, in steps of 0.01 s. Adding 0.5 before the cast rounds to the
    // nearest step, so 0.25 s gives 25 steps and a product a hair under 30 still gives 30.
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 100.0f + 0.5f); ++i)
            AudioManager::Update(0.01f);
    }
    // Writes through the profile and never touches the manager, so a change in the mixer shows
    // that the manager listens to the setting.
    static void SetMuteSetting(bool muted) {
        PlayerControl::PlayerProfile::SetBoolValue("MuteSound", muted, true);
    }

    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the profile boots and outlives it.
    profiletest::DataDir dir;
    profiletest::Boot boot;
    audiotest::TempDir wavs;
    // Borrowed: AudioManager owns the backend, and this pointer is good only while that backend
    // stays installed.
    engine::RecordingAudioBackend* rec = nullptr;
};

TEST_F(SoundsTest, StartingPlaysTheThemeAndFadesTheMusicIn) {
    // A fade of zero length drops the level to 0 at once, so the 1.0 checked below must come from
    // the manager's own fade in.
    AudioManager::FadeAllPlaylists(0.0f, 0.0f);
    SoundsManager* m = Manager();
    EXPECT_EQ(SoundsManager::Instance(), m);
    EXPECT_TRUE(AudioManager::IsPlaylistPlaying("MainTheme"));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(AudioManager::PlaylistsLevel(), 1.0f);
    m->EnableMusic(false);
    Seconds(0.5f);
    // The fade out is linear over one second, so half a second leaves half the level. The
    // tolerance allows for about two steps of 0.01.
    EXPECT_NEAR(AudioManager::PlaylistsLevel(), 0.5f, 0.02f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::PlaylistsLevel(), 0.0f);
}

TEST_F(SoundsTest, TheInterstitialSilencesEverythingAndGivesBackThePlayersSetting) {
    // Both settings are tried, since a reset that simply unmuted would pass with false and fail
    // with true.
    for (bool setting : {false, true}) {
        SetMuteSetting(setting);
        SoundsManager* m = Manager();
        m->MuteAllSound();
        EXPECT_TRUE(AudioManager::IsMixerMuted());
        EXPECT_TRUE(AudioManager::ArePlaylistsMuted());
        // A setting change while the advertisement shows does not unmute it.
        SetMuteSetting(false);
        EXPECT_TRUE(AudioManager::IsMixerMuted());
        // Puts the round's value back, so the reset has that setting to return to.
        SetMuteSetting(setting);
        m->ResetMuteAllSound();
        EXPECT_EQ(AudioManager::IsMixerMuted(), setting) << setting;
        EXPECT_EQ(AudioManager::ArePlaylistsMuted(), setting) << setting;
        // The next round makes its own manager, so this one is destroyed and a frame is run first.
        engine::Destroy(m->gameObject());
        engine::Runtime::Current().Tick(1.0f / 60.0f);
    }
}

// No tick or audio update lies between the setting and the checks, so the mute has to happen
// inside the profile's change itself.
TEST_F(SoundsTest, TheMuteSettingTakesEffectAtOnce) {
    Manager();
    EXPECT_FALSE(AudioManager::IsMixerMuted());
    SetMuteSetting(true);
    EXPECT_TRUE(AudioManager::IsMixerMuted());
    EXPECT_TRUE(AudioManager::ArePlaylistsMuted());
    SetMuteSetting(false);
    EXPECT_FALSE(AudioManager::IsMixerMuted());
}

TEST_F(SoundsTest, TheCrowdStartsOnlyWhenAskedInAndFadesWhilePlaying) {
    SoundsManager* m = Manager();
    m->MuteSound_crowd(true);  // not playing: nothing
    EXPECT_FALSE(AudioManager::IsGroupPlaying("Crowd"));
    EXPECT_EQ(rec->PlayCount("crowd.wav"), 0);
    m->MuteSound_crowd(false);  // starts at full volume
    EXPECT_TRUE(AudioManager::IsGroupPlaying("Crowd"));
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.5f);
    m->MuteSound_crowd(true);
    Seconds(0.25f);
    // The crowd fades over half a second: 0.25 s in, the level is half. After another 0.3 s it has
    // reached 0, but the loop goes on silently.
    EXPECT_NEAR(AudioManager::GroupLevel("Crowd"), 0.5f, 0.03f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.0f);
    m->MuteSound_crowd(false);  // still playing: fades back rather than starting a second loop
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.5f);
    EXPECT_EQ(rec->PlayCount("crowd.wav"), 1);
}

TEST_F(SoundsTest, AButtonPlaysItsClick) {
    Manager();
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* button = go->AddComponent<engine::Button>();
    auto* click = go->AddComponent<Sounds::ButtonSoundClick>();
    click->SetSound("Select");
    click->SetButton(button);
    // The frame comes after the sound and the button are set, so the component has both when it
    // starts.
    engine::Runtime::Current().Tick(1.0f / 60.0f);
    button->onClick.Invoke();
    EXPECT_EQ(rec->PlayCount("click.wav"), 1);
}

// The counters are running totals. The first pair of impulses counts once each, and the pair after
// the switch must leave both at 1.
TEST_F(SoundsTest, VibrationOffStopsBothImpulsesAndShowsTheOffImage) {
    engine::GameObject* go = engine::GameObject::Create("Vibro");
    auto* on = go->AddComponent<engine::Image>();
    auto* off = engine::GameObject::Create("Off", go->transform())->AddComponent<engine::Image>();
    auto* vibro = go->AddComponent<Sounds::ButtonVibro>();
    vibro->SetImages(on, off);
    engine::Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_TRUE(vibro->AudioEnabled());
    EXPECT_FALSE(off->enabled());
    Sounds::Haptics::Medium();
    Sounds::Haptics::Heavy();
    vibro->SwitchAudio();
    EXPECT_FALSE(boot.profile->VibrationEnabled());
    EXPECT_TRUE(off->enabled());
    Sounds::Haptics::Medium();
    Sounds::Haptics::Heavy();
    EXPECT_EQ(Sounds::Haptics::MediumCount(), 1);
    EXPECT_EQ(Sounds::Haptics::HeavyCount(), 1);
}

TEST(SoundBank, EveryGroupTheManagerNamesIsDefinedOnAShippedSound) {
    Sounds::SoundBank::Register();
    auto* m = engine::GameObject::Create("Sounds")->AddComponent<SoundsManager>();
    // The names are read from the component without a tick, so they must be there before Start.
    for (const std::string* name :
         {&m->Collect(), &m->KickBall(), &m->CorrectKick(), &m->WrongPass(), &m->Goal(), &m->Points(),
          &m->Select(), &m->LevelsScroll(), &m->CounterStars(), &m->Counter(), &m->LostBallCrowd(),
          &m->Bonus(), &m->Alarm(), &m->Bounce(), &m->Combo(), &m->BonusClick(), &m->BonusBell(),
          &m->Crowd()})
        EXPECT_TRUE(AudioManager::HasGroup(*name)) << *name;
    EXPECT_TRUE(AudioManager::HasPlaylist(m->MainTheme()));
    // The synthesised files, when this build made them: one per group, none shared.
    if (engine::AudioAssets::Find("sounds/kick.wav")) {
        // The music clip goes in first, so a group that reuses the music file fails the insert
        // just as two groups sharing a clip do.
        std::set<std::string> clips{Sounds::SoundBank::MusicClip};
        for (const Sounds::SoundBank::Entry& e : Sounds::SoundBank::Groups()) {
            EXPECT_TRUE(clips.insert(e.clip).second) << e.clip;
            const auto file = engine::AudioAssets::Find(std::string("sounds/") + e.clip + ".wav");
            ASSERT_TRUE(file) << e.clip;
            EXPECT_TRUE(engine::AudioAssets::ReadWavInfo(*file)) << e.clip;
        }
    }
}

// The screens' cues, on the shipped groups: each plays its own clip, a counter called every frame
// is heard as a run of ticks rather than a buzz, star pitches climb, and the menu brings the music.
TEST(SoundCues, TheScreensCuesPlayTheirGroupsAndTheMenuBringsTheMusicBack) {
    // The play counts need real files behind the shipped groups.
    if (!engine::AudioAssets::Find("sounds/click.wav")) GTEST_SKIP() << "the sounds are not built";
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    engine::RecordingAudioBackend* rec = backend.get();
    AudioManager::SetBackend(std::move(backend));
    Sounds::SoundBank::Register();
    const struct {
        void (*cue)();
        const char* clip;
    } cases[] = {{Sounds::Cues::Button, "click.wav"},
                 {Sounds::Cues::LevelsScroll, "scroll.wav"},
                 {Sounds::Cues::Counter, "counter.wav"},
                 {Sounds::Cues::BonusReelSpin, "bonus.wav"},
                 {Sounds::Cues::BonusReelTick, "reel_tick.wav"},
                 {Sounds::Cues::BonusReelPrize, "bell.wav"}};
    for (const auto& c : cases) {
        c.cue();
        EXPECT_EQ(rec->PlayCount(c.clip), 1) << c.clip;
    }

    // A counter asked every frame for half a second.
    for (int i = 0; i < 30; ++i) {
        // Thirty calls in half a second. The count includes the one play from the table above, so
        // 7 to 13 new ticks pass, roughly one every 0.04 to 0.07 s.
        AudioManager::Update(1.0f / 60.0f);
        Sounds::Cues::Counter();
    }
    const int ticks = rec->PlayCount("counter.wav");
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 14);

    // Forgets the earlier plays, so the pitches gathered below belong to the five stars alone.
    rec->ClearEvents();
    for (int i = 0; i < 5; ++i) {
        AudioManager::Update(0.2f);
        Sounds::Cues::CounterStar(i, 5);
    }
    std::vector<float> pitches;
    for (const auto& e : rec->events())
        if (e.op == engine::RecordingAudioBackend::Op::Play) pitches.push_back(e.pitch);
    // Stops here on a wrong count, because front and back on an empty vector are undefined.
    ASSERT_EQ(pitches.size(), 5u);
    EXPECT_FLOAT_EQ(pitches.front(), 1.0f);
    EXPECT_FLOAT_EQ(pitches.back(), 1.4f);
    for (size_t i = 1; i < pitches.size(); ++i)
        EXPECT_GT(pitches[i], pitches[i - 1]);

    // From a level: music out, crowd in; the menu turns it round.
    auto* m = engine::GameObject::Create("Sounds")->AddComponent<SoundsManager>();
    engine::Runtime::Current().Tick(1.0f / 60.0f);
    m->EnableMusic(false);
    m->MuteSound_crowd(false);
    // One second is enough for both fades to finish before the menu reverses them.
    for (int i = 0; i < 100; ++i)
        AudioManager::Update(0.01f);
    Sounds::Cues::MenuMusic();
    for (int i = 0; i < 100; ++i)
        AudioManager::Update(0.01f);
    EXPECT_TRUE(AudioManager::IsPlaylistPlaying(m->MainTheme()));
    EXPECT_FLOAT_EQ(AudioManager::PlaylistsLevel(), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::GroupLevel(m->Crowd()), 0.0f);
}

}  // namespace
