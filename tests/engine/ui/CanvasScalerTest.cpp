/*
 * Checks how a canvas scaler turns a screen size into a scale factor and what that does to the
 * canvas. A table of screens feeds ComputeScaleFactor on a bare scaler, without any canvas. The
 * later tests set the application's screen size first and then create a canvas, whose factor,
 * rectangle and child corners must agree with it.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Application.h"

namespace {
using namespace engine;
using Match = CanvasScaler::ScreenMatchMode;

// One table row: the screen, the matching rule with its weight, and the factor expected. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ScaleCase {
    const char* name;
    int width, height;
    Match mode;
    float match;
    float expected;
};

class ScalerFactor : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerFactor, FitsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    CanvasScaler scaler;
    scaler.SetScreenMatchMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerFactor,
    testing::Values(ScaleCase{"Reference", 1080, 1920, Match::MatchWidthOrHeight, 0, 1},
                    ScaleCase{"Half", 540, 960, Match::MatchWidthOrHeight, 0, 0.5f},
                    ScaleCase{"Double", 2160, 3840, Match::MatchWidthOrHeight, 0.5f, 2},
                    ScaleCase{"TallPhoneByWidth", 1080, 2400, Match::MatchWidthOrHeight, 0, 1},
                    ScaleCase{"TallPhoneByHeight", 1080, 2400, Match::MatchWidthOrHeight, 1, 1.25f},
                    ScaleCase{"TallPhoneBlended", 1080, 2400, Match::MatchWidthOrHeight, 0.5f, 1.118034f},
                    ScaleCase{"Qhd", 1440, 2560, Match::MatchWidthOrHeight, 0, 1.333333f},
                    ScaleCase{"LandscapeByWidth", 1920, 1080, Match::MatchWidthOrHeight, 0, 1.777778f},
                    ScaleCase{"LandscapeExpand", 1920, 1080, Match::Expand, 0, 0.5625f},
                    ScaleCase{"LandscapeShrink", 1920, 1080, Match::Shrink, 0, 1.777778f},
                    ScaleCase{"NoScreenYet", 0, 0, Match::MatchWidthOrHeight, 0, 1}),
    [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

TEST(CanvasScaler, ConstantPixelSizeUsesItsOwnFactor) {
    CanvasScaler scaler;
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(333, 777), 2);
}

TEST(CanvasScaler, TheCanvasCoversTheScreenInReferenceUnits) {
    // Both ratios are 0.5 here, so the result does not depend on the match weight. The canvas is
    // 540 / 0.5 = 1080 units wide.
    Application::SetScreenSize(540, 960);
    Canvas* canvas = uitest::ScreenCanvas();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    Rect r = canvas->rectTransform()->rect();
    EXPECT_FLOAT_EQ(r.width, 1080);
    EXPECT_FLOAT_EQ(r.height, 1920);
    // A box laid out for the reference screen lands at half the pixels.
    auto* box = uitest::Box("Box", canvas->transform(), {100, 200}, {300, 400});
    // Corner 0 is the lower left and corner 2 the upper right: (100, 200) and (400, 600) in units,
    // halved to pixels.
    Vector3 c[4];
    box->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 50, 1e-3f);
    EXPECT_NEAR(c[0].y, 100, 1e-3f);
    EXPECT_NEAR(c[2].x, 200, 1e-3f);
    EXPECT_NEAR(c[2].y, 300, 1e-3f);
}

TEST(CanvasScaler, ADisabledScalerLeavesTheCanvasFactor) {
    Application::SetScreenSize(540, 960);
    Canvas* canvas = uitest::ScreenCanvas();
    // The scaler is switched off before the factor is set by hand, so 3 stands and the width
    // becomes 540 / 3 = 180.
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
    canvas->SetScaleFactor(3);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);
    EXPECT_FLOAT_EQ(canvas->rectTransform()->rect().width, 180);
}

}  // namespace
