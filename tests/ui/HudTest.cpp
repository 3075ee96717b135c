// The HUD pieces on their own: the combo panel's effects and the timed notices' timeline.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "ui/game/ComboPanel.h"
#include "ui/game/TimedNotice.h"

namespace {

// Advances the current runtime through a stretch of simulated time, which the UI tests below use
// to look at effects half-way and after their end. Those tests wire a combo panel or a failure
// notice from hand-made UI objects, call Init, then alternate calls with ticks and read back text,
// scale, colour and alpha. Parts have to be handed over before Init. The last test needs no ticks:
// it checks the text table and the placeholder formatter directly.
void Seconds(float s) {
    // The small margin absorbs float drift in the sum, so 0.15 s gives 9 ticks of 1/60 s and not a
    // tenth.
    for (float t = 0.0f; t < s - 1e-4f; t += 1.0f / 60.0f)
        engine::Runtime::Current().Tick(1.0f / 60.0f);
}

// Group sits under Root and holds both texts, so a scale effect on Group moves them together and
// can be read from one transform.
struct Combo {
    UI::Game::ComboPanel* panel = nullptr;
    engine::Text* caption = nullptr;
    engine::Text* value = nullptr;
    engine::Transform* group = nullptr;
    Combo() {
        engine::GameObject* go = engine::CreateUIObject("Combo");
        panel = go->AddComponent<UI::Game::ComboPanel>();
        engine::GameObject* root = engine::CreateUIObject("Root", go->transform());
        engine::GameObject* g = engine::CreateUIObject("Group", root->transform());
        caption = engine::CreateUIObject("Caption", g->transform())->AddComponent<engine::Text>();
        value = engine::CreateUIObject("Value", g->transform())->AddComponent<engine::Text>();
        // White has a green channel of 1, which lets the reddening test read the tint from green
        // alone: 1 is the text's own colour, 0 is full red.
        caption->SetColor(engine::Color::white());
        value->SetColor(engine::Color(1, 0.8f, 0, 1));
        group = g->transform();
        panel->SetParts(root, caption, value, g->GetComponent<engine::RectTransform>());
        panel->Init();
    }
};

TEST(ComboPanel, TheFirstPassPopsItInFurtherOnesBumpItAndAnyNumberShows) {
    struct Case {
        int n;
        bool shown;      // the show effect made the panel visible
        float midScale;  // scale 0.15 s in
    };
    for (const Case c : {Case{1, true, 1.0f}, Case{2, false, 1.0f}, Case{0, false, 1.0f}}) {
        // A runtime per case, declared ahead of the panel, keeps effects still running in one case
        // out of the next.
        engine::Runtime rt;
        Combo combo;
        EXPECT_FALSE(combo.panel->IsShown());
        combo.panel->StartCombo();
        combo.panel->IncrementCombo(c.n);
        EXPECT_EQ(combo.value->text(), "x" + std::to_string(c.n));
        Seconds(0.15f);
        EXPECT_EQ(combo.panel->IsShown(), c.shown) << c.n;
        if (c.n == 1) {
            EXPECT_GT(combo.group->localScale().x, 1.05f) << "scaling up";
            EXPECT_GT(combo.caption->color().a, 0.2f) << "fading in";
        } else if (c.n >= 2) {
            EXPECT_GT(combo.group->localScale().x, 1.05f) << "the bump runs even on a hidden panel";
        } else {
            // A count of 0 still writes "x0", but starts neither the pop nor the bump, so the
            // scale stays at exactly 1.
            EXPECT_FLOAT_EQ(combo.group->localScale().x, 1.0f);
        }
    }
}

TEST(ComboPanel, ItReddensWithTheTimerAndFliesAwayWhenTheComboEnds) {
    Combo combo;
    combo.panel->StartCombo();
    combo.panel->IncrementCombo(1);
    // The first pass's own effect gets time to play out before the timer's tint is read.
    Seconds(1.0f);
    combo.panel->ChangeComboTimer(1.0f);
    // No tick lies between the call and this check: the tint is applied at once and not eased in.
    EXPECT_FLOAT_EQ(combo.caption->color().g, 0.0f) << "full red at the end of the timer";
    combo.panel->LaunchFinishTimerEffect();
    Seconds(0.4f);
    EXPECT_NEAR(combo.caption->color().g, 1.0f, 1e-3f) << "back to its own colour";
    combo.panel->FinishCombo();
    Seconds(0.4f);
    EXPECT_FALSE(combo.panel->IsShown());
}

TEST(TimedNotice, TheFailureNoticeReportsShowingForItsWholeCycleAndASecondInitDoesNotRestartIt) {
    engine::GameObject* go = engine::CreateUIObject("Failed");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* notice = go->AddComponent<UI::Game::LevelFailedPopUp>();
    auto* reason = engine::CreateUIObject("Reason", go->transform())->AddComponent<engine::Text>();
    notice->SetCanvasGroup(group);
    // The second text is null on purpose: the notice has to run its whole cycle with the reason
    // alone.
    notice->SetTexts(reason, nullptr);
    notice->Init(true);
    notice->SetIsShowing(true);
    EXPECT_EQ(reason->text(), "Missed!");
    // 0.25 wait, 0.25 in, 1 s shown, 0.25 wait, 0.25 out: 2 s in all.
    Seconds(1.0f);
    // At 1.0 s the notice is mid-way through its shown stretch, which runs from 0.5 s to 1.5 s.
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-3f);
    EXPECT_TRUE(group->blocksRaycasts());
    notice->Init(false);  // mid-cycle: no restart
    Seconds(0.8f);
    EXPECT_TRUE(notice->IsShowing());
    // This brings the total to 2.2 s, past the 2 s cycle. Had the second Init restarted it at 1.0
    // s, the notice would still be showing here, until 3.0 s.
    Seconds(0.4f);
    EXPECT_FALSE(notice->IsShowing());
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(group->blocksRaycasts());
}

TEST(Locale, EnglishTextsAndAFormatThatNeverBreaks) {
    EXPECT_EQ(Localization::Locale::GetLocal("level"), "Level");
    // An unknown key gives an empty string, not the key itself.
    EXPECT_EQ(Localization::Locale::GetLocal("no such key"), "");
    struct Case {
        const char* format;
        const char* out;
    };
    // One argument is passed, so only the exact text {0} is replaced, as often as it occurs. An
    // index without an argument, a loose brace and a run of zeros all stay as written.
    for (const Case c : {Case{"Remove ads {0}", "Remove ads 1.99 EUR"},
                         Case{"{1} and {0}", "{1} and 1.99 EUR"}, Case{"stray { brace }", "stray { brace }"},
                         Case{"{0}{0}", "1.99 EUR1.99 EUR"}, Case{"{00000}", "{00000}"}})
        EXPECT_EQ(Localization::Locale::Format(c.format, {"1.99 EUR"}), c.out) << c.format;
    // The value ends in a carriage return, as a table read from a file with Windows line ends
    // would leave it.
    Localization::Locale::UseTable({{"level", "Niveau\r"}});
    EXPECT_EQ(Localization::Locale::GetLocal("level"), "Niveau") << "control characters are dropped";
}

}  // namespace
