/*
 * Checks a label that counts from one number to another over time. Each test builds a fresh canvas
 * and Counter, sets a start with Init, plays counts and steps frames, then compares the label's
 * text with the effect's own values. Init has to come first, since a count runs from the number
 * already held. Checks in mid-count use ranges, while those after the end demand exact results.
 */
#include "ui/ChangeNumberEffect.h"

#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using screenstest::Screen;

// The text and the effect share one object, so switching that object off affects both.
struct Counter {
    engine::Text* text;
    UI::ChangeNumberEffect* fx;
    explicit Counter(engine::Canvas* canvas) {
        auto* go = engine::CreateUIObject("Number", canvas->transform());
        text = go->AddComponent<engine::Text>();
        fx = go->AddComponent<UI::ChangeNumberEffect>();
        fx->textMesh = text;
    }
};

TEST(ChangeNumberEffect, OverlappingCountsEachAddTheirShareAndEndOnTheLastTarget) {
    Screen s;
    Counter c(s.canvas);
    c.fx->Init(100);
    EXPECT_EQ(c.text->text(), "100");
    c.fx->PlayNumberEffect(200, 0.5f, false);
    // Ten frames are about 0.17 s of the 0.5 s count, so the second count starts while the first
    // is unfinished. Together they must add 160 to the starting 100.
    Screen::Frames(10);
    EXPECT_GT(c.fx->ShownValue(), 100);
    EXPECT_LT(c.fx->ShownValue(), 200);
    c.fx->PlayNumberEffect(260, 0.5f, false);
    Screen::Seconds(1.0f);
    EXPECT_EQ(c.fx->ExactValue(), 260);
    EXPECT_DOUBLE_EQ(c.fx->NumberValue(), 260.0);
    EXPECT_EQ(c.text->text(), "260");
}

TEST(ChangeNumberEffect, InitStopsCountsInFlight) {
    // A score reset right after a score change must not let the old count add its rest later.
    Screen s;
    Counter c(s.canvas);
    c.fx->Init(0);
    c.fx->PlayNumberEffect(500, 2.0f, true);
    Screen::Frames(20);
    c.fx->Init(40);
    EXPECT_EQ(c.text->text(), "40");
    // About 1.7 s of the old count was left, so 3 s would expose any rest it still added.
    Screen::Seconds(3.0f);
    EXPECT_EQ(c.text->text(), "40");
    EXPECT_DOUBLE_EQ(c.fx->NumberValue(), 40.0);
    EXPECT_EQ(c.text->color(), engine::Color::white());  // the highlight is undone too
}

TEST(ChangeNumberEffect, LargeBalancesCountWithEveryDigitRight) {
    // 2^40 + 1 is beyond a float's 24 bits: each step of a count must still land exactly.
    Screen s;
    Counter c(s.canvas);
    const int64_t start = (int64_t{1} << 40) + 1;
    c.fx->Init(start);
    c.fx->PlayNumberEffect(start + 3, 0.2f, false);
    Screen::Frames(3);
    const int64_t mid = c.fx->ShownValue();
    // Both ends are allowed, because a quarter of the way through a count of 3 the label may not
    // have moved yet.
    EXPECT_GE(mid, start);
    EXPECT_LE(mid, start + 3);
    Screen::Seconds(0.5f);
    EXPECT_EQ(c.text->text(), std::to_string(start + 3));
}

TEST(ChangeNumberEffect, AnInactiveLabelShowsTheTargetAtOnce) {
    Screen s;
    Counter c(s.canvas);
    c.fx->Init(5);
    c.fx->gameObject()->SetActive(false);
    c.fx->PlayNumberEffect(77, 1.0f, false);
    // No frame is stepped in between, so the text must change within the call itself.
    EXPECT_EQ(c.text->text(), "77");
}

TEST(ChangeNumberEffect, TheSameTargetStillPulsesAndEndsAtItsRestingLook) {
    Screen s;
    Counter c(s.canvas);
    c.fx->_useScaleEffect = true;
    // Set before the off and on below, so the transform is known when its resting scale is
    // captured.
    c.fx->_scaleTr = c.fx->transform();
    c.fx->gameObject()->SetActive(false);
    c.fx->gameObject()->SetActive(true);  // captures the resting scale and colour
    c.fx->Init(10);
    c.fx->PlayNumberEffect(10, 0.5f, true);
    Screen::Frames(6);  // inside the scale-up
    EXPECT_GT(c.fx->transform()->localScale().x, 1.0f);
    EXPECT_NE(c.text->color(), engine::Color::white());
    Screen::Seconds(1.0f);
    EXPECT_FLOAT_EQ(c.fx->transform()->localScale().x, 1.0f);
    EXPECT_EQ(c.text->color(), engine::Color::white());
    EXPECT_EQ(c.text->text(), "10");
}

}  // namespace
