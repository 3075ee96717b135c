// Canvas-group fades as screens use them, and a tutorial-style mask whose hole lets taps through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITest.h"
#include "engine/ui/UITweens.h"

namespace {
using namespace engine;

class FadeTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        uitest::ButtonBox("Under", canvas->transform(), {0, 0}, {1080, 1920}, &underClicks);
        Image* panel = uitest::ImageBox("Popup", canvas->transform(), {140, 700}, {800, 500});
        group = panel->gameObject()->AddComponent<CanvasGroup>();
        uitest::ButtonBox("Ok", panel->transform(), {300, 50}, {200, 100}, &okClicks);
    }
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    int underClicks = 0, okClicks = 0;
    std::vector<std::string> calls;
};

TEST_F(FadeTest, AFadeOutEndsWithTouchesPassingThroughAndAFadeInTakesThemAtItsStart) {
    UITweens::FadeOut(group, 0.25f).OnStart([this] { calls.push_back("start"); }).OnComplete([this] {
        calls.push_back("end");
    });
    Runtime::Current().Run(6);  // 0.1 s: under way, still taking touches
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    ui::Press("Ok");
    EXPECT_EQ(okClicks, 1);
    Runtime::Current().Run(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(group->alpha(), 0.0f);
    ui::PressAt({640, 800});  // where Ok was
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(underClicks, 1);

    UITweens::FadeIn(group, 0.25f);
    Runtime::Current().Run(1);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(group->interactable());
    ui::Press("Ok");
    EXPECT_EQ(okClicks, 2);
}

TEST_F(FadeTest, ScaledFadesWaitWhileThePauseLastsUnscaledOnesRun) {
    Time::SetTimeScale(0.0f);
    Image* other = uitest::ImageBox("Other", canvas->transform(), {0, 0}, {10, 10});
    CanvasGroup* paused = other->gameObject()->AddComponent<CanvasGroup>();
    UITweens::Fade(paused, 0.0f, 0.2f);
    UITweens::Fade(group, 0.0f, 0.2f).SetUpdate(true);
    Runtime::Current().Run(30);
    EXPECT_EQ(paused->alpha(), 1.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(FadeTest, AFadeOfNoDurationIsAStep) {
    bool ended = false;
    UITweens::FadeOut(group, 0.0f).OnComplete([&] { ended = true; });
    Runtime::Current().Run(1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
}

TEST_F(FadeTest, ADestroyedGroupTakesItsFadeWithIt) {
    bool ended = false;
    UITweens::FadeOut(group, 0.2f).OnComplete([&] { ended = true; });
    Runtime::Current().Run(2);
    Destroy(group->gameObject());
    Runtime::Current().Run(30);  // the tween must not reach the freed group
    EXPECT_FALSE(ended);
}

// A dark overlay over the whole screen with a clear hole around one button: taps in the hole reach
// the button, taps on the dark part are stopped.
TEST(MaskHole, TouchesPassOnlyWhereTheSpriteIsClear) {
    Canvas* canvas = uitest::ScreenCanvas();
    int target = 0, other = 0;
    uitest::ButtonBox("Play", canvas->transform(), {440, 860}, {200, 200}, &target);
    uitest::ButtonBox("Shop", canvas->transform(), {100, 100}, {200, 200}, &other);
    auto tex = std::make_shared<Texture2D>(108, 192);
    tex->Fill(Color(0, 0, 0, 0.7f));
    for (int y = 86; y < 106; ++y)  // rows from the top: screen y 860..1060 is rows 86..106
        for (int x = 44; x < 64; ++x)
            tex->SetPixel(x, y, Color::clear());
    Image* mask = uitest::ImageBox("TutorialMask", canvas->transform(), {0, 0}, {1080, 1920});
    mask->SetSprite(Sprite::Create(tex));
    mask->SetAlphaHitTestMinimumThreshold(0.1f);

    EXPECT_TRUE(ui::Press("Play"));
    EXPECT_EQ(target, 1);
    EXPECT_FALSE(ui::Press("Shop"));  // covered by the dark part
    EXPECT_EQ(other, 0);
    // A filter of its own on top of the sprite test: here, the hole is closed by code.
    mask->SetRaycastFilter([](Vector2, Vector2) { return true; });
    EXPECT_TRUE(ui::Press("Play"));  // the sprite test still lets it through
    mask->SetAlphaHitTestMinimumThreshold(0.0f);
    EXPECT_FALSE(ui::Press("Play"));
    EXPECT_EQ(target, 2);
}

// The in-game tutorial's mask: a dark image over everything and hole images of their own, moved
// over what the player may tap; a tap passes where it falls on a hole sprite's opaque pixels.
TEST(MaskHole, HoleImagesOfTheirOwnLetTapsThroughWhereverTheyAre) {
    Canvas* canvas = uitest::ScreenCanvas();
    int passer = 0, elsewhere = 0;
    uitest::ButtonBox("Passer", canvas->transform(), {200, 900}, {100, 100}, &passer);
    uitest::ButtonBox("Bench", canvas->transform(), {700, 900}, {100, 100}, &elsewhere);
    Image* mask = uitest::ImageBox("Mask", canvas->transform(), {0, 0}, {1080, 1920});
    mask->SetColor(Color(0, 0, 0, 0.6f));
    // A hole shaped as a right-pointing wedge: only its left half is opaque.
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->Fill(Color::clear());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            tex->SetPixel(x, y, Color::white());
    Image* hole = uitest::ImageBox("Hole", canvas->transform(), {200, 900}, {200, 100});
    hole->SetSprite(Sprite::Create(tex));
    hole->SetRaycastTarget(false);
    mask->SetRaycastFilter(Image::HoleFilter({hole}));

    EXPECT_TRUE(ui::Press("Passer"));  // under the opaque half of the hole
    EXPECT_FALSE(ui::Press("Bench"));
    EXPECT_EQ(passer, 1);
    EXPECT_EQ(elsewhere, 0);
    // Moved over the bench and flipped: now its opaque half lies on the right.
    auto* rt = hole->rectTransform();
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({700, 950});
    hole->transform()->SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(ui::Press("Passer"));
    EXPECT_TRUE(ui::Press("Bench"));  // the flipped hole spans 600..800, its opaque half 700..800
    EXPECT_EQ(elsewhere, 1);
    // A hidden hole lets nothing through.
    hole->gameObject()->SetActive(false);
    EXPECT_FALSE(ui::Press("Bench"));
    EXPECT_EQ(elsewhere, 1);
}

}  // namespace
