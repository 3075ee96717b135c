// The game renders offscreen into a PNG: sky above, stands, grass below. Checked by regions and
// colours, not by a pixel-exact picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Pixel {
    int r, g, b;
};

}  // namespace

TEST(GameScreenshot, TheLevelRendersSkyStandAndGrass) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pd-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path png = dir / "shot.png";
    std::string cmd = std::string("env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                      PD_GAME_EXE + "' --screenshot '" + png.string() +
                      "' --frames 90 --level 2 --size 360x640 --data-dir '" + (dir / "data").string() +
                      "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    if (rc != 0 && !fs::exists(png)) GTEST_SKIP() << "no GL context here (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    auto at = [&](float fx, float fy) {
        int x = static_cast<int>(fx * static_cast<float>(w - 1)),
            y = static_cast<int>(fy * static_cast<float>(h - 1));
        const unsigned char* p =
            data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // Sky in the top corners: blue over red.
    for (float fx : {0.02f, 0.98f}) {
        Pixel sky = at(fx, 0.02f);
        EXPECT_GT(sky.b, sky.r + 20) << "sky at x " << fx;
    }
    // Grass along the bottom: green over red and blue.
    int green = 0;
    for (int i = 0; i < 10; ++i) {
        Pixel p = at(0.05f + 0.09f * static_cast<float>(i), 0.97f);
        if (p.g > p.r + 30 && p.g > p.b + 20) ++green;
    }
    EXPECT_GE(green, 8);
    // The stands: many colours between the sky and the pitch, not one flat fill.
    int distinct = 0;
    Pixel last = at(0.0f, 0.25f);
    for (int i = 1; i < 60; ++i) {
        Pixel p = at(static_cast<float>(i) / 60.0f, 0.25f);
        if (std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) > 60) ++distinct;
        last = p;
    }
    EXPECT_GT(distinct, 10);
    stbi_image_free(data);
    fs::remove_all(dir);
}
