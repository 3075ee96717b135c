/*
 * Exercises the audio manager against a backend that records what it is asked to play, so volume,
 * pitch, looping and order can be checked without a sound device. The manager is used through
 * static calls, and the fixture gives it a new backend and registers two groups before each test.
 * Time moves only when Update is called, directly or by the runtime, and that is what carries
 * fades forward, ends voices and moves a playlist to its next song. The last tests cover a device
 * that fails to open and the reading of WAV files.
 */
#include "engine/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/WavFile.h"

using engine::AudioManager;
using engine::RecordingAudioBackend;

namespace {

// Holds short generated WAV files and the recording backend. Their lengths matter to the tests,
// because a voice ends once its clip's time is used up.
class AudioManagerTest : public testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The plain pointer is taken before ownership moves to the manager. It may be used only
        // while the manager keeps this backend, so a test that sets another one must not touch rec
        // afterwards.
        rec = backend.get();
        AudioManager::SetBackend(std::move(backend));
        kick = audiotest::WriteWav(dir.Path(), "kick.wav", 0.5).string();
        crowd = audiotest::WriteWav(dir.Path(), "crowd.wav", 2.0).string();
        songA = audiotest::WriteWav(dir.Path(), "songA.wav", 1.0).string();
        songB = audiotest::WriteWav(dir.Path(), "songB.wav", 1.0).string();
        AudioManager::AddGroup({"Kick", {kick}, 0.8f});
        AudioManager::AddGroup({"Crowd", {crowd}, 0.5f, true});
    }
    // Splits the time into equal updates, so that fades and endings are met along the way as they
    // would be over several frames.
    void Step(float seconds, int steps = 10) {
        for (int i = 0; i < steps; ++i)
            AudioManager::Update(seconds / steps);
    }

    audiotest::TempDir dir;
    RecordingAudioBackend* rec = nullptr;
    std::string kick, crowd, songA, songB;
};

// The group's volume of 0.8 times the requested 0.5 gives 0.4 at the device. The checks at 0.35 s
// and 0.45 s stand on either side of the 0.4 s at which the faster clip ends.
TEST_F(AudioManagerTest, AGroupPlaysOnceAtItsVolumeTimesThePercentageAndEnds) {
    const int voice = AudioManager::PlayGroup("Kick", 0.5f, 1.25f);
    ASSERT_NE(voice, 0);
    ASSERT_EQ(rec->events().size(), 1u);
    EXPECT_FLOAT_EQ(rec->events()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(rec->events()[0].pitch, 1.25f);
    EXPECT_FALSE(rec->events()[0].loop);
    EXPECT_TRUE(AudioManager::IsGroupPlaying("Kick"));
    // 0.5 s at pitch 1.25 lasts 0.4 s.
    Step(0.35f);
    EXPECT_TRUE(AudioManager::IsGroupPlaying("Kick"));
    Step(0.1f);
    EXPECT_FALSE(AudioManager::IsGroupPlaying("Kick"));
    EXPECT_EQ(AudioManager::ActiveVoiceCount(), 0);
}

// Fade levels are a share of the group's own volume: level 1 brings Crowd back to 0.5, not to 1.
// Reaching 0 must not stop the voice, and the single recorded play shows that it was never started
// again.
TEST_F(AudioManagerTest, AFadedOutLoopKeepsPlayingSilentlyAndFadesBackIn) {
    AudioManager::PlayGroup("Crowd");
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.5f);
    AudioManager::FadeGroup("Crowd", 0.0f, 0.5f);
    Step(0.25f);
    EXPECT_NEAR(rec->PlayingVolume("crowd.wav"), 0.25f, 1e-3f);
    // Runs a quarter of a second past the end of the fade, so the level has to stop at 0 and not
    // go below it.
    Step(0.5f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.0f);
    EXPECT_TRUE(AudioManager::IsGroupPlaying("Crowd"));
    AudioManager::FadeGroup("Crowd", 1.0f, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.5f);
    EXPECT_EQ(rec->PlayCount("crowd.wav"), 1);
}

// Groups and playlists have separate mutes, and each must leave the other alone. Muting changes
// only the volume: the voices go on, and a single update is enough to bring the new volume to the
// device.
TEST_F(AudioManagerTest, MixerMuteSilencesGroupsAndThePlaylistMuteTheMusic) {
    AudioManager::AddPlaylist({"Theme", {songA}});
    AudioManager::PlayPlaylist("Theme");
    AudioManager::PlayGroup("Crowd");
    AudioManager::SetMixerMuted(true);
    Step(0.1f, 1);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.0f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("songA.wav"), 1.0f);
    // A sound started while muted starts silent.
    AudioManager::PlayGroup("Kick");
    EXPECT_FLOAT_EQ(rec->events().back().volume, 0.0f);
    AudioManager::SetPlaylistsMuted(true);
    AudioManager::SetMixerMuted(false);
    Step(0.1f, 1);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("songA.wav"), 0.0f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("crowd.wav"), 0.5f);
    // The kick that was started while muted is still running and comes up at its normal volume;
    // unmuting does not need to start it again.
    EXPECT_FLOAT_EQ(rec->PlayingVolume("kick.wav"), 0.8f);
}

TEST_F(AudioManagerTest, OneClipPlaylistsLoopInTheDeviceAndLongerOnesPlayInOrder) {
    AudioManager::AddPlaylist({"Theme", {songA}});
    AudioManager::AddPlaylist({"Mix", {songA, songB}, 1.0f, true});
    AudioManager::PlayPlaylist("Theme");
    ASSERT_EQ(rec->events().size(), 1u);
    EXPECT_TRUE(rec->events()[0].loop);
    AudioManager::StopPlaylist("Theme");
    // Drops the events of the first playlist, so that the order gathered below belongs to Mix
    // alone.
    rec->ClearEvents();

    AudioManager::PlayPlaylist("Mix");
    AudioManager::PlayPlaylist("Mix");  // already playing: goes on
    // The songs last 1 s each. After 1.05 s the second has begun, and after 2.15 s the list has
    // come round to the first again.
    Step(1.05f, 21);
    Step(1.1f, 22);
    std::vector<std::string> order;
    // The backend records other operations as well, so only the plays are picked out.
    for (const auto& e : rec->events())
        if (e.op == RecordingAudioBackend::Op::Play) order.push_back(e.clip);
    EXPECT_EQ(order, (std::vector<std::string>{"songA.wav", "songB.wav", "songA.wav"}));
    EXPECT_TRUE(AudioManager::IsPlaylistPlaying("Mix"));
}

// The common fade level multiplies each playlist's own volume: halfway through the fade, 0.6 times
// 0.5 gives 0.3.
TEST_F(AudioManagerTest, PlaylistFadesReachEveryPlaylist) {
    AudioManager::AddPlaylist({"Theme", {songA}, 0.6f});
    AudioManager::PlayPlaylist("Theme");
    AudioManager::FadeAllPlaylists(0.0f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(rec->PlayingVolume("songA.wav"), 0.3f, 1e-3f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::PlaylistsLevel(), 0.0f);
    EXPECT_FLOAT_EQ(rec->PlayingVolume("songA.wav"), 0.0f);
}

// Here the runtime does the updating. Forty frames of 1/60 s are about 0.67 s of real time, enough
// for the half-second fade, although scaled time stands still.
TEST_F(AudioManagerTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    AudioManager::PlayGroup("Crowd");
    engine::Time::SetTimeScale(0.0f);
    AudioManager::FadeGroup("Crowd", 0.0f, 0.5f);
    engine::Runtime::Current().Run(40, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(AudioManager::GroupLevel("Crowd"), 0.0f);
}

// The last value is the number of voices the group may have at once. With a limit of 2, the third
// call still gets a voice and the first one gives way.
TEST_F(AudioManagerTest, AGroupAtItsVoiceLimitStopsItsOldestVoice) {
    AudioManager::AddGroup({"Click", {kick}, 1.0f, false, 0.0f, 2});
    const int first = AudioManager::PlayGroup("Click");
    const int second = AudioManager::PlayGroup("Click");
    const int third = AudioManager::PlayGroup("Click");
    EXPECT_FALSE(AudioManager::IsVoicePlaying(first));
    EXPECT_TRUE(AudioManager::IsVoicePlaying(second));
    EXPECT_TRUE(AudioManager::IsVoicePlaying(third));
}

TEST_F(AudioManagerTest, RepeatsCloserThanTheGroupsIntervalAreDropped) {
    AudioManager::AddGroup({"Bounce", {kick}, 1.0f, false, 0.0f, 4, 0.1f});
    EXPECT_NE(AudioManager::PlayGroup("Bounce"), 0);
    Step(0.05f);
    EXPECT_EQ(AudioManager::PlayGroup("Bounce"), 0);  // a flam, not a second bounce
    // A dropped call does not restart the interval. This moment is 0.11 s after the bounce that
    // was heard but only 0.06 s after the dropped one, and the call has to go through.
    Step(0.06f);
    EXPECT_NE(AudioManager::PlayGroup("Bounce"), 0);
    EXPECT_EQ(rec->PlayCount("kick.wav"), 2);
    // Other groups are not held back by it.
    EXPECT_NE(AudioManager::PlayGroup("Kick"), 0);
}

// A variation of 0.1 allows pitches from 0.9 to 1.1. Twenty plays give the random choice a fair
// chance to step outside if the range were wrong.
TEST_F(AudioManagerTest, PitchVariationStaysWithinItsRange) {
    AudioManager::AddGroup({"Varied", {kick}, 1.0f, false, 0.1f, 0});
    for (int i = 0; i < 20; ++i)
        AudioManager::PlayGroup("Varied");
    for (const auto& e : rec->events()) {
        EXPECT_GE(e.pitch, 0.9f);
        EXPECT_LE(e.pitch, 1.1f);
    }
}

// Nine calls bring three warnings, one for each cause, so a sound asked for in every frame can't
// flood the log. The returned 0 stands for no voice.
TEST_F(AudioManagerTest, UnknownGroupsAndMissingFilesPlayNothingAndWarnOnce) {
    engine::CapturingLogSink log;
    AudioManager::AddGroup({"Ghost", {(dir.Path() / "nothing.wav").string()}});
    AudioManager::AddGroup(
        {"Broken", {audiotest::WriteFile(dir.Path() / "broken.wav", {'R', 'I', 'F', 'F', 1, 2}).string()}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AudioManager::PlayGroup("Nope"), 0);
        EXPECT_EQ(AudioManager::PlayGroup("Ghost"), 0);
        EXPECT_EQ(AudioManager::PlayGroup("Broken"), 0);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("\"Nope\""));
    EXPECT_TRUE(log.Contains("nothing.wav"));
    EXPECT_TRUE(log.Contains("broken.wav"));
    EXPECT_TRUE(rec->events().empty());
}

// The log is captured before the backend is set, because that is when the failure to open gets
// reported. Playing afterwards still returns a voice and adds no second warning.
TEST(AudioManagerDevice, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    audiotest::TempDir dir;
    engine::CapturingLogSink log;
    auto failing = std::make_unique<RecordingAudioBackend>();
    failing->failOpen = true;
    AudioManager::SetBackend(std::move(failing));
    EXPECT_TRUE(AudioManager::IsSilent());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("without sound"));
    // Sounds still "play" for their length, so the game's logic is unchanged.
    AudioManager::AddGroup(
        {"Crowd", {audiotest::WriteWav(dir.Path(), "crowd.wav", 1.0).string()}, 1.0f, true});
    EXPECT_NE(AudioManager::PlayGroup("Crowd"), 0);
    EXPECT_TRUE(AudioManager::IsGroupPlaying("Crowd"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// The length is compared only for files that are expected to be readable; the other rows leave it
// at 0.
struct WavCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    float seconds;
};

// Each case is written to disk and read back. A readable file gives its length and sample rate,
// and a refused one gives an error that names the file, so the message is of use on its own.
TEST(AudioAssets, WavHeadersGiveTheLengthOrAReason) {
    audiotest::TempDir dir;
    std::vector<uint8_t> noData = audiotest::WavBytes(0.5);
    noData.resize(44);  // cut before the data chunk's header ends
    std::vector<uint8_t> bigChunk = audiotest::WavBytes(0.1, false);
    // In a WAV file the size of the fmt chunk starts at byte 16, lowest byte first. Setting the
    // two low bytes to 0xff claims at least 65535 bytes, so a reader that trusts the number would
    // run past the end.
    bigChunk[16] = 0xff;  // fmt size far beyond the file
    bigChunk[17] = 0xff;
    const WavCase cases[] = {
        {"plain.wav", audiotest::WavBytes(0.5, false), true, 0.5f},
        {"list.wav", audiotest::WavBytes(0.25), true, 0.25f},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, false, 0.0f},
        {"empty.wav", {}, false, 0.0f},
        {"cut.wav", noData, false, 0.0f},
        {"bigfmt.wav", bigChunk, false, 0.0f},
    };
    for (const WavCase& c : cases) {
        std::string error;
        auto info =
            engine::AudioAssets::ReadWavInfo(audiotest::WriteFile(dir.Path() / c.name, c.bytes), &error);
        EXPECT_EQ(info.has_value(), c.ok) << c.name;
        if (info) {
            EXPECT_NEAR(info->seconds, c.seconds, 1e-3f) << c.name;
            EXPECT_EQ(info->sampleRate, 22050);
        } else {
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
        }
    }
}

// Find returns an empty result both for a relative path that leads out through ".." and for an
// absolute path where there is no file.
TEST(AudioAssets, RelativePathsMayNotClimbOutOfTheAssets) {
    EXPECT_FALSE(engine::AudioAssets::Find("../CMakeLists.txt").has_value());
    EXPECT_FALSE(engine::AudioAssets::Find("/no/such/file.wav").has_value());
}

}  // namespace
