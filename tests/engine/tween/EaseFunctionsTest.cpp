/*
 * Checks the easing curves at their ends, at known points and with custom shape parameters, then
 * checks the conversion between eases and names. Two tests walk the enum from 0 up to Ease::Count,
 * so a value added before Count is covered without further work, provided it has a name that Parse
 * accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/EaseFunctions.h"

using namespace engine;

TEST(EaseFunctionsTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseFunctions::Name(e));
        // Exact equality is intended, so that an animation lands on its end value with no rounding
        // left over.
        EXPECT_EQ(EaseFunctions::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseFunctions::Evaluate(e, 1.0f), 1.0f);
        // Clamped outside [0, 1]; NaN reads as the start.
        EXPECT_EQ(EaseFunctions::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseFunctions::Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(EaseFunctions::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Close to the ends the curves are close to the ends: no 0.001 expo offset.
        EXPECT_NEAR(EaseFunctions::Evaluate(e, 1e-7f), 0.0f, 1e-3f);
        // The argument rounds to a float still below 1, so the curve itself is tested, not the
        // clamp. The tolerance leaves room for steep curves: OutCirc at 1e-7 is already about
        // 0.00045.
        EXPECT_NEAR(EaseFunctions::Evaluate(e, 1.0f - 1e-7f), 1.0f, 1e-3f);
    }
}

TEST(EaseFunctionsTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // In and Out curves mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375. Back and
    // elastic curves may leave the range 0 to 1, as OutBack does with 1.0877.
    const Case cases[] = {
        {Ease::Linear, 0.37f, 0.37f},        {Ease::InQuad, 0.3f, 0.09f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutQuint, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::Unset, 0.5f, 0.75f},  // the library default, OutQuad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EaseFunctions::Name(c.ease) << "(" << c.t << ")");
        EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.t), c.expected, 1e-6f);
    }
}

TEST(EaseFunctionsTest, BackOvershootAndElasticShapeAreParameters) {
    // Without overshoot OutBack is OutCubic.
    EXPECT_NEAR(EaseFunctions::Evaluate(Ease::OutBack, 0.3f, 0.0f, 0.0f),
                EaseFunctions::Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
    // A longer elastic period wobbles less at the same time.
    float tight = EaseFunctions::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.3f);
    // Only the period differs from the call above, so a difference in the result must come from
    // it.
    float loose = EaseFunctions::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.6f);
    EXPECT_NE(tight, loose);
    // A larger amplitude must not move the end point.
    EXPECT_EQ(EaseFunctions::Evaluate(Ease::OutElastic, 1.0f, 2.0f, 0.6f), 1.0f);
}

TEST(EaseFunctionsTest, NamesRoundTripAndParseIgnoresCase) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        // This also fails if two eases share a name, since Parse can return only one of them.
        EXPECT_EQ(EaseFunctions::Parse(EaseFunctions::Name(e)), e);
    }
    EXPECT_EQ(EaseFunctions::Parse("outback"), Ease::OutBack);
    EXPECT_EQ(EaseFunctions::Parse("INOUTSINE"), Ease::InOutSine);
    // The whole name has to match; one extra letter gives no result, not the closest ease.
    EXPECT_EQ(EaseFunctions::Parse("OutBackk"), std::nullopt);
    EXPECT_EQ(EaseFunctions::Parse(""), std::nullopt);
}
