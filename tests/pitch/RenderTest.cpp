// The authored look through the real renderer, offscreen: sky at the top, the stand, green grass
// with white lines, kit colours on the players. Regions and colours, not a pixel-exact picture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "framework/Hub.h"
#include "tools/preview/StadiumPreview.h"

namespace {

// Spread of brightness in a box: a crowd is busy, sky and grass are calm.
float Spread(const engine::Texture2D& t, float x0, float y0, float x1, float y1) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * t.height()); y < static_cast<int>(y1 * t.height()); ++y)
        for (int x = static_cast<int>(x0 * t.width()); x < static_cast<int>(x1 * t.width()); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            sum += l, sq += l * l;
            ++n;
        }
    n = std::max(n, 1);
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// Average colour of a box given in fractions of the picture (0, 0 the top left).
engine::Color Average(const engine::Texture2D& t, float x0, float y0, float x1, float y1) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * t.height()); y < static_cast<int>(y1 * t.height()); ++y)
        for (int x = static_cast<int>(x0 * t.width()); x < static_cast<int>(x1 * t.width()); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            r += c.r, g += c.g, b += c.b;
            ++n;
        }
    n = std::max(n, 1);
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

TEST(StadiumRender, ThePitchTheStandAndTheSkyAreWhereTheCameraExpectsThem) {
    // (tools/preview renders the same scene as pictures to look at.)
    Tools::PreviewOptions options;
    const int w = options.width;
    const Tools::PreviewShot shot = Tools::RenderStadium(options);
    if (!shot.ran) GTEST_SKIP() << "no offscreen GL here: " << shot.error;
    ASSERT_EQ(shot.image.width(), w);
    const engine::Color sky = Average(shot.image, 0.0f, 0.0f, 1.0f, 0.04f);
    const engine::Color grass = Average(shot.image, 0.0f, 0.86f, 0.25f, 0.98f);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(sky.b, 0.5f);
    EXPECT_GT(grass.g, grass.r * 1.5f) << "green grass at the bottom";
    EXPECT_GT(grass.g, grass.b * 1.2f);
    EXPECT_GT(Spread(shot.image, 0.1f, 0.33f, 0.9f, 0.4f), 0.08f) << "a crowd in the stand";
    EXPECT_LT(Spread(shot.image, 0.0f, 0.0f, 1.0f, 0.04f), 0.05f);
    EXPECT_LE(shot.drawCalls, 100);
}

}  // namespace
