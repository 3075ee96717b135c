// What a banner's clip costs the frame: opening it (the prepare), and decoding and converting one
// frame of it into the texture (each of the clip's frames while it plays).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/backends/ffmpeg/ClipModule.h"
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> ShippedClip() {
    static auto bytes = [] {
        auto r = engine::Resources::ReadBytes("promo/keeper_clash.mp4");
        return std::make_shared<const std::vector<std::uint8_t>>(r ? r.Value : std::vector<std::uint8_t>{});
    }();
    return bytes;
}

void BM_PrepareShippedClip(benchmark::State& state) {
    engine::Runtime rt;
    auto clip = ShippedClip();
    if (clip->empty()) {
        state.SkipWithError("build the game first: assets/promo/keeper_clash.mp4 is missing");
        return;
    }
    for (auto _ : state) {
        engine::FfmpegVideoPlayer player({}, engine::LinkedClipModule());
        player.SetSource(clip, "keeper_clash");
        player.Prepare();
        player.Update(0);
        benchmark::DoNotOptimize(player.isPrepared());
    }
}
BENCHMARK(BM_PrepareShippedClip)->Unit(benchmark::kMillisecond);

// One frame of a 20-frames-a-second clip per iteration, looping.
void BM_PlayShippedClipFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto clip = ShippedClip();
    if (clip->empty()) {
        state.SkipWithError("build the game first: assets/promo/keeper_clash.mp4 is missing");
        return;
    }
    engine::FfmpegVideoPlayer player({}, engine::LinkedClipModule());
    player.isLooping = true;
    player.SetSource(clip, "keeper_clash");
    player.Prepare();
    player.Update(0);
    player.Play();
    for (auto _ : state) {
        player.Update(0.05f);
        benchmark::DoNotOptimize(player.targetTexture()->version());
    }
}
BENCHMARK(BM_PlayShippedClipFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
