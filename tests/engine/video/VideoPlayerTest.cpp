// The FFmpeg player on clips made here: frames come out in order and on time, the events fire,
// looping and rewinding go back to the first frame, and broken clips end in an error, never a crash.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/ffmpeg/ClipEncoder.h"
#include "engine/backends/ffmpeg/ClipModule.h"
#include "engine/backends/ffmpeg/FfmpegClip.h"
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"
#include "engine/backends/ffmpeg/VideoModule.h"
#include "engine/core/Runtime.h"

namespace {

using engine::ClipSettings;
using engine::FfmpegVideoPlayer;

// Frame i is one flat colour whose red channel tells the frame: 20 + 40 * i.
std::vector<std::uint8_t> CountingClip(int frames, int fps = 10, int w = 64, int h = 48) {
    ClipSettings settings;
    settings.Width = w;
    settings.Height = h;
    settings.Fps = fps;
    settings.Frames = frames;
    settings.Quality = 2;
    std::string error;
    auto bytes = engine::EncodeClipBytes(
        settings,
        [](int i, std::vector<std::uint8_t>& rgba) {
            for (std::size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = static_cast<std::uint8_t>(20 + 40 * i);
                rgba[p + 1] = 90;
                rgba[p + 2] = 160;
                rgba[p + 3] = 255;
            }
        },
        &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Which frame the target shows, read back from its red channel.
int FrameShown(const FfmpegVideoPlayer& player) {
    const auto& px = player.targetTexture()->pixels();
    const std::size_t mid = (px.size() / 8) * 4;
    return (static_cast<int>(px[mid]) - 20 + 20) / 40;
}

struct Events {
    int prepared = 0, errors = 0, loops = 0;
    std::string error;
    std::vector<engine::ScopedConnection> held;
    void Watch(FfmpegVideoPlayer& p) {
        held.emplace_back(p.prepareCompleted.Add([this] { ++prepared; }));
        held.emplace_back(p.errorReceived.Add([this](const std::string& e) {
            ++errors;
            error = e;
        }));
        held.emplace_back(p.loopPointReached.Add([this] { ++loops; }));
    }
};

std::shared_ptr<const std::vector<std::uint8_t>> Share(std::vector<std::uint8_t> b) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(b));
}

// The players decode through the decoder linked into this test, unless a test says otherwise.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() { engine::UseClipModule(engine::LinkedClipModule()); }
    ~VideoPlayerTest() override { engine::UseClipModule(nullptr); }
    engine::Runtime rt{1};
};

TEST_F(VideoPlayerTest, PreparesShowsFramesOnTimeAndReachesTheEnd) {
    FfmpegVideoPlayer player;
    Events ev;
    ev.Watch(player);
    player.SetSource(Share(CountingClip(5)), "counting");
    player.Prepare();
    EXPECT_FALSE(player.isPrepared()) << "prepared is reported from the next update";
    player.Update(0.0f);
    ASSERT_EQ(ev.prepared, 1) << ev.error;
    EXPECT_TRUE(player.isPrepared());
    EXPECT_EQ(player.targetTexture()->width(), 64);
    EXPECT_EQ(player.targetTexture()->height(), 48);
    EXPECT_EQ(FrameShown(player), 0);

    // Not playing: time stands still.
    player.Update(1.0f);
    EXPECT_EQ(FrameShown(player), 0);

    player.Play();
    player.Update(0.05f);
    EXPECT_EQ(FrameShown(player), 0);
    player.Update(0.1f);  // 0.15 s
    EXPECT_EQ(FrameShown(player), 1);
    player.Update(0.2f);  // 0.35 s
    EXPECT_EQ(FrameShown(player), 3);
    player.Update(0.1f);  // 0.45 s: the last frame
    EXPECT_EQ(FrameShown(player), 4);
    EXPECT_EQ(ev.loops, 0) << "the last frame shows for its own time first";
    player.Update(0.1f);
    EXPECT_EQ(ev.loops, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ev.errors, 0);

    player.Rewind();
    EXPECT_EQ(FrameShown(player), 0);
    player.Play();
    player.Update(0.25f);
    EXPECT_EQ(FrameShown(player), 2);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainWithoutTheLoopPointEvent) {
    FfmpegVideoPlayer player;
    Events ev;
    ev.Watch(player);
    player.isLooping = true;
    player.SetSource(Share(CountingClip(3)), "loop");
    player.Prepare();
    player.Play();
    for (int i = 0; i < 7; ++i)
        player.Update(0.05f);  // 0.35 s: past the end of a 0.3 s clip
    EXPECT_EQ(ev.loops, 0);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(FrameShown(player), 0);
    player.Update(0.1f);
    EXPECT_EQ(FrameShown(player), 1);
}

TEST_F(VideoPlayerTest, StopHoldsTheFrameAndClearTargetPaintsBlack) {
    FfmpegVideoPlayer player;
    player.SetSource(Share(CountingClip(4)), "stop");
    player.Prepare();
    player.Play();
    player.Update(0.15f);
    player.Stop();
    player.Update(1.0f);
    EXPECT_EQ(FrameShown(player), 1);
    player.ClearTarget();
    EXPECT_EQ(player.targetTexture()->pixels()[0], 0);
}

TEST_F(VideoPlayerTest, LargeClipsAreScaledIntoTheLimit) {
    engine::VideoLimits limits;
    limits.MaxSide = 32;
    FfmpegVideoPlayer player(limits);
    player.SetSource(Share(CountingClip(1, 10, 128, 64)), "big");
    player.Prepare();
    player.Update(0);
    EXPECT_EQ(player.targetTexture()->width(), 32);
    EXPECT_EQ(player.targetTexture()->height(), 16);
}

TEST_F(VideoPlayerTest, BrokenClipsEndInAnErrorEvent) {
    const std::vector<std::uint8_t> good = CountingClip(4);
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
    std::vector<std::uint8_t> scrambled = good;
    for (std::size_t i = 40; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<std::uint8_t>(scrambled[i] * 31 + 7);
    const std::string text = "<html>not a clip</html>";
    std::vector<Case> cases = {
        {"empty", {}},
        {"a web page", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"truncated", truncated},
        {"scrambled", scrambled},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FfmpegVideoPlayer player;
        Events ev;
        ev.Watch(player);
        player.SetSource(Share(c.bytes), c.name);
        player.Prepare();
        player.Play();
        for (int i = 0; i < 20; ++i)
            player.Update(0.1f);
        // A scrambled clip may still decode into some frames; it must never crash, and a clip that
        // cannot be opened is an error.
        if (ev.prepared == 0) {
            EXPECT_EQ(ev.errors, 1);
            EXPECT_FALSE(ev.error.empty());
            EXPECT_FALSE(player.isPrepared());
        }
    }
    // The container checks refuse what is not a clip before any decoder runs.
    std::string why;
    EXPECT_EQ(
        engine::DecodeWholeClip(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), {}, &why),
        -1);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(engine::DecodeWholeClip(good.data(), good.size(), {}, &why), 4);
}

TEST_F(VideoPlayerTest, AClipAboveTheByteLimitIsRefused) {
    engine::VideoLimits limits;
    limits.MaxBytes = 100;
    FfmpegVideoPlayer player(limits);
    Events ev;
    ev.Watch(player);
    player.SetSource(Share(CountingClip(2)), "huge");
    player.Prepare();
    player.Update(0);
    EXPECT_EQ(ev.errors, 1);
    EXPECT_NE(ev.error.find("larger than"), std::string::npos);
}

TEST_F(VideoPlayerTest, TheFactoryGivesTheInstalledPlayerOrOneThatFails) {
    auto null = engine::Video::CreatePlayer();
    int errors = 0;
    engine::ScopedConnection c = null->errorReceived.Add([&](const std::string&) { ++errors; });
    null->SetSource(Share(CountingClip(1)), "x");
    null->Prepare();
    null->Update(0);
    EXPECT_EQ(errors, 1);
    FfmpegVideoPlayer::Install();
    auto real = engine::Video::CreatePlayer();
    EXPECT_NE(dynamic_cast<FfmpegVideoPlayer*>(real.get()), nullptr);
}

// The module the game loads from beside itself decodes as the linked decoder does.
TEST_F(VideoPlayerTest, TheBuiltModuleLoadsAndPlaysAClip) {
    std::string why;
    const PdClipModule* module = engine::LoadClipModule(PD_TEST_VIDEO_MODULE, &why);
    ASSERT_NE(module, nullptr) << why;
    EXPECT_NE(module, engine::LinkedClipModule());
    FfmpegVideoPlayer player({}, module);
    Events ev;
    ev.Watch(player);
    player.SetSource(Share(CountingClip(3)), "module");
    player.Prepare();
    player.Update(0);
    ASSERT_EQ(ev.prepared, 1) << ev.error;
    EXPECT_EQ(player.targetTexture()->width(), 64);
    EXPECT_EQ(FrameShown(player), 0);
    player.Play();
    player.Update(0.1f);
    EXPECT_EQ(FrameShown(player), 1);
    // Loading it again gives the same module.
    EXPECT_EQ(engine::LoadClipModule(PD_TEST_VIDEO_MODULE, &why), module);
}

// What is not our module is refused with the reason, and a player without a module fails its clip
// as a broken clip fails, without a crash.
TEST_F(VideoPlayerTest, AMissingOrForeignModuleIsRefused) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pd_video_module_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "text.so") << "not a library";
    Dl_info libc{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &libc), 0);
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {dir / "missing.so", "no such module"},
        {"pitchdash-video.so", "not an absolute path"},
        {"", "not an absolute path"},
        {dir / "text.so", "text.so"},
        {dir, "no such module"},
        {libc.dli_fname, "not a video module"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(engine::LoadClipModule(c.path, &why), nullptr) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
    }
    std::filesystem::remove_all(dir);

    // Without the module a clip fails as any unplayable clip does.
    engine::UseClipModule(nullptr);
    EXPECT_EQ(engine::ClipModulePath().filename(), "pitchdash-video.so");
    engine::UseClipModuleFile(dir / "missing.so");
    EXPECT_EQ(engine::SharedClipModule(), nullptr);
    FfmpegVideoPlayer player;
    Events ev;
    ev.Watch(player);
    player.SetSource(Share(CountingClip(1)), "none");
    player.Prepare();
    player.Update(0);
    EXPECT_EQ(ev.errors, 1);
    EXPECT_NE(ev.error.find("no video decoder"), std::string::npos) << ev.error;
    EXPECT_FALSE(player.isPrepared());
    engine::UseClipModuleFile(PD_TEST_VIDEO_MODULE);
}

}  // namespace
