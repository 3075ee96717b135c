/*
 * Runs the SDL_mixer backend on SDL's dummy and disk audio drivers, so that playback can be
 * checked without a sound card. The driver is picked through the environment before the backend
 * opens, and clips come from a temporary folder. Loading gives a clip index and playing gives a
 * voice number, which later calls take. The disk test goes furthest and reads the mixed samples
 * back from a file.
 */
#include "engine/audio/mixer/MixerAudioBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavFile.h"

namespace {

// Sets SDL's audio driver for one test and puts the previous value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string before setenv, which may invalidate the pointer getenv gave.
        if (const char* old = getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // Empty means nothing was saved, so the variable is removed again.
        if (_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }

private:
    std::string _old;
};

TEST(MixerBackend, PlaysStopsAndPitchesOnTheDummyDriver) {
    AudioDriver driver("dummy");
    audiotest::TempDir dir;
    engine::MixerAudioBackend mixer;
    std::string error;
    ASSERT_TRUE(mixer.Open(&error)) << error;
    EXPECT_EQ(mixer.DriverName(), "dummy");
    const int clip = mixer.LoadClip(audiotest::WriteWav(dir.Path(), "tone.wav", 2.0), &error);
    ASSERT_GE(clip, 0) << error;
    EXPECT_NEAR(mixer.ClipLength(clip), 2.0f, 0.01f);

    const int voice = mixer.Play(clip, 0.5f, 1.0f, false);
    const int pitched = mixer.Play(clip, 1.0f, 1.5f, true);
    ASSERT_NE(voice, 0);
    ASSERT_NE(pitched, 0);
    EXPECT_NE(voice, pitched);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPlaying(pitched));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPlaying(pitched));
    mixer.SetVolume(voice, 1.0f);  // a stopped voice is ignored
}

TEST(MixerBackend, AFileThatIsNoSoundIsRefusedWithAReason) {
    AudioDriver driver("dummy");
    audiotest::TempDir dir;
    engine::MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.Open(nullptr));
    std::string error;
    // A RIFF tag and two more bytes: the file ends inside its size field.
    EXPECT_EQ(
        mixer.LoadClip(audiotest::WriteFile(dir.Path() / "junk.wav", {'R', 'I', 'F', 'F', 9, 9}), &error),
        -1);
    EXPECT_FALSE(error.empty());
    // No clip was loaded, so index 7 names none, and voice 0 means that nothing plays.
    EXPECT_EQ(mixer.Play(7, 1.0f, 1.0f, false), 0);
}

TEST(MixerBackend, AnUnknownDriverLeavesTheManagerSilentButWorking) {
    AudioDriver driver("no-such-driver");
    engine::CapturingLogSink log;
    engine::AudioManager::SetBackend(std::make_unique<engine::MixerAudioBackend>());
    EXPECT_TRUE(engine::AudioManager::IsSilent());
    EXPECT_TRUE(log.Contains("SDL2_mixer backend has no device"));
    engine::AudioManager::Update(0.1f);
}

TEST(MixerBackend, TheDiskDriverReceivesTheMixedSound) {
    audiotest::TempDir dir;
    const std::string out = (dir.Path() / "out.raw").string();
    // Set before the mixer opens, because SDL's disk driver reads the file name when it opens the
    // device.
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    AudioDriver driver("disk");
    {
        // The scope destroys the mixer before the file is read back below.
        engine::MixerAudioBackend mixer;
        ASSERT_TRUE(mixer.Open(nullptr));
        const int clip = mixer.LoadClip(audiotest::WriteWav(dir.Path(), "tone.wav", 0.5), nullptr);
        ASSERT_GE(clip, 0);
        ASSERT_NE(mixer.Play(clip, 1.0f, 1.0f, false), 0);
        // The driver writes in real time: wait until a third of a second (stereo, 16-bit) is in.
        std::error_code ec;
        // 44100 frames of 4 bytes are 176400 bytes a second, so a third is 58800.
        const std::uintmax_t third = 44100 * 2 * 2 / 3;
        for (int i = 0; i < 400 && std::filesystem::file_size(out, ec) < third; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Little-endian: bytes 34 12 (hex) give 0x1234. Going through uint8_t keeps a negative
        // char from spreading its sign into the high byte.
        const int16_t s =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // The tone swings to about 12000 and silence would give 0, so 1000 tells them apart with room
    // to spare.
    EXPECT_GT(peak, 1000);
}

}  // namespace
