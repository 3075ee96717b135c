#pragma once
// Pictures as a server would send them, and the fakes the leaderboard screens talk to.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../profile/ProfileHarness.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "profile/PlayerProfile.h"

namespace lbtest {

// A fresh profile and a screen-space canvas at the reference size.
struct Screen {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    engine::Canvas* canvas = nullptr;

    Screen() {
        engine::Application::SetScreenSize(1080, 1920);
        PlayerControl::PlayerProfile::SetLevelCount(100);
        canvas = engine::CreateCanvas("Canvas");
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Runtime::Current().Run(n, dt); }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// A PNG of w x h pixels of one colour.
inline std::vector<std::uint8_t> Png(int w, int h, std::uint8_t r = 200, std::uint8_t g = 80,
                                     std::uint8_t b = 40) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* d = static_cast<std::uint8_t*>(data);
            o->insert(o->end(), d, d + size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

inline std::string Str(const std::vector<std::uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

}  // namespace lbtest
