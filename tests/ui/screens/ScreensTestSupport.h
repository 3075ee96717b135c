#pragma once
// A fresh profile and a screen-space canvas at the reference size for the screens' tests.
#include "../../profile/ProfileHarness.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "profile/PlayerProfile.h"

namespace screenstest {

struct Screen {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    engine::Canvas* canvas = nullptr;

    explicit Screen(int levels = 100) {
        engine::Application::SetScreenSize(1080, 1920);
        PlayerControl::PlayerProfile::SetLevelCount(levels);
        canvas = engine::CreateCanvas("Canvas");
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Runtime::Current().Run(n, dt); }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace screenstest
