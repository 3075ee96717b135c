// Every test runs in a fresh runtime, so no test can depend on another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#ifdef PD_TEST_VIDEO_MODULE
#include "engine/backends/ffmpeg/VideoModule.h"
#endif

namespace {
class FreshRuntime : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { _rt = std::make_unique<engine::Runtime>(); }
    void OnTestEnd(const testing::TestInfo&) override { _rt.reset(); }
    std::unique_ptr<engine::Runtime> _rt;
};
}  // namespace

int main(int argc, char** argv) {
    // Headless by default: no audio device, no X server. A caller's own setting wins.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("PD_SOURCE_DIR", PD_SOURCE_DIR, 0);
    setenv("PD_BINARY_DIR", PD_BINARY_DIR, 0);
    // Texts in English whatever the desktop's language (tests of the culture choice set their own).
    setenv("LC_ALL", "C.UTF-8", 1);
#ifdef PD_TEST_VIDEO_MODULE
    engine::UseClipModuleFile(PD_TEST_VIDEO_MODULE);
#endif
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}
