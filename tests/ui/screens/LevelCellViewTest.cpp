/*
 * Builds single level cells on a test canvas and checks what they show and which presses they
 * accept. What a cell shows follows from its index, the CurrentLevel value and the stars stored
 * per level, so the tests write the profile first and then build the cell. Selection changes its
 * size, medal position and play button, either at once or over frames that the test has to run
 * itself.
 */
#include "ui/scrolls/LevelCellView.h"

#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"
#include "profile/PlayerProfileUtility.h"
#include "ui/UIStarsScale.h"
#include "ui/scrolls/LevelCellLayout.h"

namespace {

using PlayerControl::PlayerProfile;
using screenstest::Screen;
using UI::Scrolls::LevelCellView;

// The callback captures this, so a Cell must stay where it was built and outlive any press on its
// view; a copy would leave the view counting into the old object.
struct Cell {
    LevelCellView* view;
    int presses = 0;
    explicit Cell(engine::Canvas* canvas, int64_t index) {
        view = UI::Scrolls::BuildLevelCell(canvas->transform());
        view->OnLevelPressed = [this](const UI::Scrolls::LevelButtonData&) { ++presses; };
        // The second field is null, so the checks here rest on the index and the profile alone.
        view->SetData({index, nullptr});
    }
    // An empty reference counts as hidden, the same as an inactive object. activeSelf looks at the
    // object's own flag and not at its parents.
    bool Shows(engine::Ref<engine::GameObject> go) const { return go && go->activeSelf(); }
};

// The level is the zero-based index that Cell takes, not the number printed on the cell.
void SetStars(int64_t level, int64_t stars) {
    PlayerProfile::SetLongValue(PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(level), stars);
}

TEST(LevelCellView, LockFramesStarsAndBadgeFollowTheProgress) {
    Screen s;
    // With 3 here, indices 0 and 1 lie behind the player, 3 is the current level and 4 is the
    // first locked one.
    PlayerProfile::SetLongValue("CurrentLevel", 3);
    SetStars(0, 5);
    SetStars(1, 4);
    struct Case {
        int64_t index;
        bool unlocked, frame, maxFrame, fiveBadge;
        int stars;
    } cases[] = {
        {0, true, false, true, true, 5},     // finished with five stars: golden ring and sunburst
        {1, true, true, false, false, 4},    // finished with fewer: plain ring, blue medal
        {3, true, false, false, false, 0},   // the current level: no ring yet
        {4, false, false, false, false, 0},  // beyond it: locked, no stars shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Cell cell(s.canvas, c.index);
        auto* v = cell.view;
        EXPECT_EQ(v->Unlocked(), c.unlocked);
        EXPECT_EQ(v->_btn->interactable(), c.unlocked);
        EXPECT_EQ(cell.Shows(v->_lock), !c.unlocked);
        EXPECT_EQ(v->_levelNumberText->gameObject()->activeSelf(), c.unlocked);
        EXPECT_EQ(cell.Shows(v->_frame), c.frame);
        EXPECT_EQ(cell.Shows(v->_maxStarsFrame), c.maxFrame);
        // Comparing the equality with the flag checks both directions: the five-star sprite must
        // be there for index 0 and must be absent for the others.
        EXPECT_EQ(v->_image->sprite() == v->_fiveStarImage, c.fiveBadge);
        EXPECT_EQ(v->_stars->ActiveCount(), c.stars);
        // The star objects follow the lock and not the count: index 3 has zero active stars, yet
        // its first star object is still switched on.
        EXPECT_EQ(v->_stars->Stars()[0]->gameObject()->activeSelf(), c.unlocked);
    }
    // The label is the index plus one, so index 0 reads "1".
    Cell first(s.canvas, 0);
    EXPECT_EQ(first.view->_levelNumberText->text(), "1");
}

TEST(LevelCellView, ALockedCellNeverStartsItsLevel) {
    Screen s;
    PlayerProfile::SetLongValue("CurrentLevel", 0);
    Cell locked(s.canvas, 2);
    // Three ways into the same action are tried, so the lock has to hold in the handler as well as
    // in the button's interactable flag.
    locked.view->Click();
    locked.view->OnButtonClick();
    locked.view->_btn->onClick.Invoke();  // even a press that gets past the disabled button
    EXPECT_EQ(locked.presses, 0);
    // The open cell is the control: it proves that the counter works, so the zero above means a
    // refusal.
    Cell open(s.canvas, 0);
    open.view->Click();
    EXPECT_EQ(open.presses, 1);
}

TEST(LevelCellView, AForcedDeselectAndAResetLowerTheRaisedIcon) {
    // A recycled cell that was selected must not keep its medal raised at the small size.
    Screen s;
    // Way 0 deselects at once and way 1 resets the cell; both must end in the same lowered state.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        Cell cell(s.canvas, 0);
        auto* v = cell.view;
        // Passing true applies the selection immediately, which is why the position and scale are
        // checked without running a frame.
        v->Select(true);
        EXPECT_EQ(v->_root->anchoredPosition(), v->_iconPositionShift);
        EXPECT_FLOAT_EQ(v->_rt->transform()->localScale().x, 1.0f);
        if (way == 0)
            v->Deselect(true);
        else
            v->ResetCell();
        EXPECT_EQ(v->_root->anchoredPosition(), engine::Vector2::zero());
        EXPECT_FLOAT_EQ(v->_rt->transform()->localScale().x, LevelCellView::kDeselectedScale);
        EXPECT_FALSE(v->Selected());
        Screen::Frames(30);  // nothing left running moves it back up
        EXPECT_EQ(v->_root->anchoredPosition(), engine::Vector2::zero());
    }
}

TEST(LevelCellView, SelectingGrowsTheCellRaisesTheMedalAndShowsPlay) {
    Screen s;
    Cell cell(s.canvas, 0);
    auto* v = cell.view;
    v->Select(false);
    // Passing false animates the change, so frames must run first: 12 frames at 1/60 s are 0.2 s.
    Screen::Frames(12);
    EXPECT_FLOAT_EQ(v->_rt->transform()->localScale().x, 1.0f);
    EXPECT_EQ(v->_root->anchoredPosition(), v->_iconPositionShift);
    EXPECT_FLOAT_EQ(v->PlayIconAlpha(), 1.0f);
    v->Deselect(false);
    Screen::Frames(20);
    EXPECT_FLOAT_EQ(v->_rt->transform()->localScale().x, LevelCellView::kDeselectedScale);
    EXPECT_EQ(v->_root->anchoredPosition(), engine::Vector2::zero());
    EXPECT_FLOAT_EQ(v->PlayIconAlpha(), 0.0f);
}

}  // namespace

namespace {

// The play button under the medal is pressed where a player taps it, through the event system.
TEST(LevelCellView, ThePlayButtonStartsTheSelectedLevelOnly) {
    Screen s;
    Cell cell(s.canvas, 0);
    auto* v = cell.view;
    engine::Vector2 at;
    // The point is taken while the button is still hidden and reused after selection, so selection
    // is the one thing that differs between the two presses.
    ASSERT_TRUE(engine::ui::ScreenPositionOf(v->_playIcon.get(), at));
    engine::ui::PressAt(at);
    Screen::Frames(2);
    EXPECT_EQ(cell.presses, 0) << "a cell that is not selected hides its play button";
    v->Select(false);
    Screen::Frames(12);
    engine::ui::PressAt(at);
    Screen::Frames(2);
    EXPECT_EQ(cell.presses, 1);
}

}  // namespace
