/*
 * Drives the whole level map through drags, presses and jumps and checks which cell ends up in the
 * middle. The fixture stores the current level, builds the map, hands it the level list and lets
 * it settle, so a test starts with the map already at rest. Gestures go through the UI event
 * system and take effect over simulated frames, which is why most checks follow a wait. The order
 * matters: anything that should observe the first jump, such as the audio recorder, has to be
 * installed before Build.
 */
#include "ui/scrolls/LevelScrollManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITest.h"
#include "pitch/SoundBank.h"
#include "profile/PlayerProfileUtility.h"
#include "ui/UIStarsScale.h"
#include "ui/scrolls/LevelCellView.h"
#include "ui/scrolls/LevelMapLayout.h"

namespace {

using PlayerControl::PlayerProfile;
using screenstest::Screen;
using UI::Scrolls::LevelCellView;
using UI::Scrolls::LevelScrollManager;

class LevelMapTest : public testing::Test {
protected:
    // Call it once per test, because it appends to levels and builds another map each time.
    // CurrentLevel is written before SetData so that the first jump already has its target, and
    // the 30 frames give that jump half a second to land.
    void Build(int64_t currentLevel, int count = 100) {
        PlayerProfile::SetLongValue("CurrentLevel", currentLevel);
        for (int i = 0; i < count; ++i)
            levels.push_back(std::make_shared<Configs::LevelConfig>());
        map = UI::Scrolls::BuildLevelMap(screen.canvas->transform(), 700);
        map->OnLevelButtonClicked = [this](LevelScrollManager::LevelPtr, int64_t index) {
            started.push_back(index);
        };
        map->SetData(levels);
        Screen::Frames(30);
    }
    // The level of the cell in the middle of the screen.
    int64_t Centred() const {
        LevelCellView* c = map->CurrentCell();
        return c ? c->LevelIndex() : -1;
    }
    // Distance in pixels from the middle of the 1080 wide screen, hence 540; positive means right
    // of it. Only active cells are searched, and a level without one yields 1e9, so a closeness
    // check fails instead of passing by chance.
    float CentreOffset(int64_t level) const {
        for (auto& c : map->Scroller()->activeCellViews())
            if (auto* cell = static_cast<LevelCellView*>(c.get()); cell->LevelIndex() == level)
                return cell->transform()->position().x - 540.0f;
        return 1e9f;
    }
    // A positive dx pulls the strip to the right and brings earlier levels to the middle; a
    // negative one heads for later levels. The drag starts on the centred cell, so it also covers
    // dragging from on top of a button.
    void DragBy(float dx) {
        const engine::Vector2 from{540, 700};
        engine::ui::Drag(from, from + engine::Vector2{dx, 0}, 8);
    }

    Screen screen;
    std::vector<LevelScrollManager::LevelPtr> levels;
    LevelScrollManager* map = nullptr;
    std::vector<int64_t> started;
};

TEST_F(LevelMapTest, AFreshProfileShowsLevelOneAndCannotScrollPastIt) {
    Build(0);
    EXPECT_EQ(Centred(), 0);
    EXPECT_NEAR(CentreOffset(0), 0.0f, 1.0f);
    // This heads for level index 1, which is still locked, so the strip has to come back to index
    // 0.
    DragBy(-900);
    Screen::Seconds(2.0f);
    EXPECT_EQ(Centred(), 0);
    EXPECT_NEAR(CentreOffset(0), 0.0f, 1.0f);
    EXPECT_TRUE(map->CurrentCell()->Selected());
    EXPECT_TRUE(map->CurrentCell()->Unlocked());
}

TEST_F(LevelMapTest, TheStripSnapsTheNearestCellToTheCentreWhenItComesToRest) {
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // The raw pointer is taken before the move, because the audio manager owns the backend
    // afterwards and the test still needs to read its counts.
    engine::RecordingAudioBackend* rec = backend.get();
    engine::AudioManager::SetBackend(std::move(backend));
    Sounds::SoundBank::Register();
    Build(40);
    EXPECT_EQ(Centred(), 40);
    EXPECT_EQ(rec->PlayCount("scroll.wav"), 0) << "the jump to the current level lands silently";
    DragBy(330);  // a little over one cell back
    Screen::Seconds(2.0f);
    const int64_t at = Centred();
    EXPECT_LT(at, 40);
    // The map ticks as cells pass the centre.
    EXPECT_GE(rec->PlayCount("scroll.wav"), 1);
    EXPECT_NEAR(CentreOffset(at), 0.0f, 1.0f);
    EXPECT_TRUE(map->CurrentCell()->Selected());
    // Exactly one cell stands selected.
    int selected = 0;
    // Each Selected() adds 0 or 1, so the sum is the number of selected cells among the active
    // ones.
    for (auto& c : map->Scroller()->activeCellViews())
        selected += static_cast<LevelCellView*>(c.get())->Selected();
    EXPECT_EQ(selected, 1);
}

TEST_F(LevelMapTest, BeyondTheLastLevelEveryCellIsOpenAndTheJumpGoesToTheLast) {
    // The stored level 250 lies far past the 30 configured ones, so the target is held at the last
    // index, 29.
    Build(250, 30);
    EXPECT_EQ(Centred(), 29);
    EXPECT_TRUE(map->CurrentCell()->Completed());
    // Cells are 300 wide with gaps of 24, so the limit is -(24 + 30 * 324) = -9744. It spans all
    // 30 cells because none of them is locked.
    EXPECT_FLOAT_EQ(map->XRestriction(), -(24.0f + 30.0f * (300.0f + 24.0f)));
}

TEST_F(LevelMapTest, PressingACellStartsItsLevelAndPicksWhereTheMapComesBack) {
    Build(12);
    // Object names count from one, so LevelButton_13 is index 12, the current level.
    ASSERT_TRUE(engine::ui::Press("LevelButton_13"));
    EXPECT_EQ(started, (std::vector<int64_t>{12}));
    EXPECT_EQ(map->ScrollToLevel(), LevelScrollManager::kNoScrollTarget);  // the current level
    EXPECT_EQ(PlayerProfile::GetLongValue("count_games"), 1);
    // An older level: the map comes back to it.
    DragBy(330);
    Screen::Seconds(2.0f);
    const int64_t older = Centred();
    ASSERT_LT(older, 12);
    map->CurrentCell()->Click();
    EXPECT_EQ(map->ScrollToLevel(), older);
    // Moving away first makes the next jump prove something: the map has to travel back to the
    // level that was pressed.
    map->JumpTo(5);
    Screen::Frames(10);
    map->JumpToLastOrPreferred();
    Screen::Frames(10);
    EXPECT_EQ(Centred(), older);
    // A jump beyond the current level is held at it.
    map->JumpTo(40);
    Screen::Frames(30);
    EXPECT_EQ(Centred(), 12);
}

// A player taps wherever the selected cell shows: its medal, its stars, the gap the raised medal
// leaves above the play button, or the play button. Next door, a locked cell takes nothing.
TEST_F(LevelMapTest, ATapAnywhereInTheSelectedCellStartsItsLevel) {
    struct Case {
        const char* where;
        engine::Vector2 at;  // from the centre of the current level's cell
        bool starts;
    };
    // One cell and its gap take 324 pixels, so an x of 324 lands on the next cell, index 13, which
    // is locked. Half of that, 162, falls between the cells: the first ends at 150 and the next
    // starts at 174 at full size.
    const Case cases[] = {
        {"medal", {0, 240}, true},
        {"stars", {0, 80}, true},
        {"gap", {0, -40}, true},
        {"play button", {0, -150}, true},
        {"locked cell's gap", {324, -40}, false},
        {"between the cells", {162, -40}, false},
    };
    Build(12);
    const engine::Vector2 centre{540, 700};
    for (const Case& c : cases) {
        started.clear();
        engine::ui::PressAt(centre + c.at);
        Screen::Frames(2);
        EXPECT_EQ(started == std::vector<int64_t>{12}, c.starts) << c.where;
    }
    // A drag that begins in the gap still moves the strip, and starts nothing.
    started.clear();
    // It starts at the same point as the "gap" case, where a plain tap starts the level, so the
    // movement alone must turn the press into a scroll.
    engine::ui::Drag(centre + engine::Vector2{0, -40}, centre + engine::Vector2{330, -40}, 8);
    Screen::Seconds(2.0f);
    EXPECT_LT(Centred(), 12);
    EXPECT_TRUE(started.empty());
}

TEST_F(LevelMapTest, AStarsChangeShowsAtOnceOnAVisibleCell) {
    Build(3);
    LevelCellView* cell = map->CurrentCell();
    ASSERT_EQ(cell->LevelIndex(), 3);
    // No frame runs between the profile writes and the checks, so the cell has to refresh while
    // the value is being set.
    PlayerProfile::SetLongValue(PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(3), 4);
    EXPECT_EQ(cell->_stars->ActiveCount(), 4);
    // Raising the current level to 4 puts level 3 behind the player, and its four stars give it
    // the plain frame.
    PlayerProfile::SetLongValue("CurrentLevel", 4);
    EXPECT_TRUE(cell->Completed());
    EXPECT_TRUE(cell->_frame->activeSelf());
}

TEST_F(LevelMapTest, RecycledCellsComeBackLoweredAndRefilled) {
    Build(60);
    // Three drags of 900 pixels cover about eight cells (2700 / 324), enough to carry the first
    // visible cells off the screen.
    for (int i = 0; i < 3; ++i) {
        DragBy(900);
        Screen::Seconds(1.5f);
    }
    for (auto& c : map->Scroller()->activeCellViews()) {
        auto* cell = static_cast<LevelCellView*>(c.get());
        EXPECT_EQ(cell->LevelIndex(), cell->dataIndex());
        // The selected cell is left out because it is meant to be raised and at full size.
        if (!cell->Selected()) {
            EXPECT_NEAR(cell->_root->anchoredPosition().y, 0.0f, 1e-3f) << cell->LevelIndex();
            EXPECT_NEAR(cell->_rt->transform()->localScale().x, LevelCellView::kDeselectedScale, 1e-3f);
        }
    }
}

TEST_F(LevelMapTest, WithJumpsTurnedOffTheStripStaysWhereItIs) {
    Build(20);
    // Jumps are turned off before SetData and the explicit jump, as either could otherwise move
    // the strip; x is the resting position to compare with.
    map->AllowJump(false);
    const float x = map->Content()->anchoredPosition().x;
    map->SetData(levels);
    map->JumpToLastOrPreferred();
    Screen::Frames(20);
    EXPECT_FLOAT_EQ(map->Content()->anchoredPosition().x, x);
}

}  // namespace
