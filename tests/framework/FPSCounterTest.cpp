#include "framework/FPSCounter.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using Utility::FPSCounter;

TEST(FPSCounterTest, SamplesRealFrameTimeWhileEnabled) {
    auto& rt = engine::Runtime::Current();
    auto* counter = engine::GameObject::Create("fps")->AddComponent<FPSCounter>();
    rt.Tick(0.03125f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 32);
    rt.Tick(0.3f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 3);  // 3.33 truncated
    engine::Time::SetTimeScale(0.0f);
    rt.Tick(0.125f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 8);  // a paused game still renders frames
    rt.Tick(0.0f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 8);  // a zero-length frame keeps the last sample
    counter->SetEnabled(false);
    rt.Tick(0.0625f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 8);
    counter->SetEnabled(true);
    rt.Tick(0.0625f);
    EXPECT_EQ(FPSCounter::CurrentFPS(), 16);
    engine::Destroy(counter->gameObject());
    rt.Tick(0.1f);
    rt.Tick(0.1f);  // under ASan a step of the freed counter would fail here
    EXPECT_EQ(FPSCounter::CurrentFPS(), 16);
}
