/*
 * Checks a list that builds cells only for the rows in view and reuses them as it scrolls. The
 * fixture puts the list in a 1080 x 400 strip, and a data source of numbered cells supplies count,
 * sizes and contents while recording what was built, filled and pressed. SetUp leaves out
 * ReloadData, so a test first sets count, sizes or orientation, then reloads, then moves the list
 * by drag, jump, position or tween. Results are mostly read back as the data indices of the active
 * cells.
 */
#include "engine/ui/RecyclingListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

class NumberCell : public ListViewCell {
public:
    Text* label = nullptr;
    Button* button = nullptr;
    int fills = 0;
};

// Level-map-like data: `count` cells of `size`, each a button named "Cell <index>".
class Numbers : public IListViewDataSource {
public:
    int count = 100;
    float size = 200.0f;
    // Takes over from size as soon as it is not empty. GetCellViewSize indexes it without a range
    // check, so it must then hold at least count entries.
    std::vector<float> sizes;  // per cell, when set
    std::vector<int> pressed;
    // Goes up only when the template makes a new object; a recycled cell leaves it unchanged, so
    // it bounds how many cells exist.
    int built = 0;
    Template cell{"NumberCell", [this] {
                      ++built;
                      GameObject* go = CreateUIObject("Cell");
                      go->AddComponent<Image>();
                      auto* c = go->AddComponent<NumberCell>();
                      c->button = go->AddComponent<Button>();
                      GameObject* text = CreateUIObject("Label", go->transform());
                      c->label = text->AddComponent<Text>();
                      c->label->SetRaycastTarget(false);
                      return go;
                  }};

    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int i) override {
        return sizes.empty() ? size : sizes[static_cast<size_t>(i)];
    }
    // The view may hand back a used cell, so whatever depends on the index is set anew here: name,
    // label and listener. The cast holds because the template puts a NumberCell on each object it
    // makes. Names count from 0 and labels from 1: index 2 is "Cell 2" showing 3.
    ListViewCell* GetCellView(RecyclingListView& view, int i) override {
        auto* c = static_cast<NumberCell*>(view.GetCellView(cell));
        c->gameObject()->SetName("Cell " + std::to_string(i));
        c->label->SetText(std::to_string(i + 1));
        // A recycled cell still has the listener of its former row. Without this, one press would
        // record both the old and the new index.
        c->button->onClick.RemoveAllListeners();
        c->button->onClick.AddListener([this, i] { pressed.push_back(i); });
        ++c->fills;
        return c;
    }
};

class ListViewTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        Image* area = uitest::ImageBox("Strip", canvas->transform(), {0, 800}, {1080, 400});
        area->gameObject()->AddComponent<RectMask2D>();
        list = area->gameObject()->AddComponent<RecyclingListView>();
        RectTransform* content = uitest::Box("Content", area->transform(), {0, 0}, {0, 0});
        list->scrollRect()->SetContent(content);
        list->SetLeftMargin(100);
        list->SetRightMargin(60);
        list->SetSpacing(20);
        list->SetDataSource(&data);
        list->scrollRect()->onBeginDrag.AddListener([this](PointerEventData&) { ++begins; });
        list->scrollRect()->onEndDrag.AddListener([this](PointerEventData&) { ++ends; });
        list->onScrolled.AddListener(
            [this](RecyclingListView&, Vector2, float pos) { positions.push_back(pos); });
    }
    // Keeps the order of activeCellViews, so comparing with Range checks the order too, and
    // front() and back() stand for the first and last rows in view.
    std::vector<int> ActiveIndices() const {
        std::vector<int> out;
        for (auto& c : list->activeCellViews())
            out.push_back(c->dataIndex());
        return out;
    }
    static std::vector<int> Range(int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i)
            v.push_back(i);
        return v;
    }
    Numbers data;
    Canvas* canvas = nullptr;
    RecyclingListView* list = nullptr;
    int begins = 0, ends = 0;
    std::vector<float> positions;
};

TEST_F(ListViewTest, OnlyTheVisibleCellsExistAndSitAfterTheMargin) {
    list->ReloadData();
    EXPECT_FLOAT_EQ(list->contentSize(), 100 + 100 * 200 + 99 * 20 + 60);
    // 0..1080 shows cells starting at 100, 320, 540, 760, 980.
    EXPECT_EQ(ActiveIndices(), Range(0, 4));
    EXPECT_EQ(data.built, 5);
    ListViewCell* third = list->GetCellViewAtDataIndex(2);
    ASSERT_NE(third, nullptr);
    Vector2 centre;
    ASSERT_TRUE(ui::ScreenPositionOf(third->gameObject(), centre));
    EXPECT_NEAR(centre.x, 540 + 100, 0.01f);
    EXPECT_NEAR(centre.y, 1000, 0.01f);
    ASSERT_TRUE(ui::Press("Cell 2"));
    EXPECT_EQ(data.pressed, std::vector<int>{2});
}

TEST_F(ListViewTest, ScrollingRecyclesCellsAndKeepsTheOnesStillInView) {
    list->ReloadData();
    auto* kept = static_cast<NumberCell*>(list->GetCellViewAtDataIndex(3));
    ASSERT_TRUE(ui::DragBy("Strip", {-500, 0}));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    Runtime::Current().Run(1);
    // Scrolled 500 (and coasting on): 500..1580 shows cells 1..7 at least.
    float pos = list->scrollPosition();
    EXPECT_GE(pos, 500.0f);
    std::vector<int> active = ActiveIndices();
    ASSERT_FALSE(active.empty());
    // Rows are 220 apart after the margin: at position 500, (500 - 100) / 220 is 1.8, cut to 1,
    // and cell 1 covers 320..520.
    EXPECT_EQ(active.front(), static_cast<int>((pos - 100) / 220));
    EXPECT_EQ(kept->dataIndex(), 3);
    EXPECT_EQ(kept->fills, 1);  // never re-filled while it stayed in view
    ASSERT_FALSE(positions.empty());
    EXPECT_FLOAT_EQ(positions.back(), pos);

    // All the way along and back: never more cells than fit in the view at once, plus one.
    for (int i = 0; i < 20; ++i) {
        list->SetScrollPosition(static_cast<float>(i) * 1000.0f);
        Runtime::Current().Run(1);
    }
    list->scrollRect()->StopMovement();
    list->SetScrollPosition(list->scrollSize());
    EXPECT_EQ(ActiveIndices().back(), 99);
    list->SetScrollPosition(0);
    EXPECT_EQ(ActiveIndices(), Range(0, 4));
    // A cell shows while its start lies within a span of 1080 + 200 = 1280, and starts are 220
    // apart, so at most 6 are in view at once; the seventh is the spare.
    EXPECT_LE(data.built, 7);
    EXPECT_FALSE(list->recycledCellViews().empty());
    for (auto& c : list->recycledCellViews()) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->dataIndex(), -1);
    }
}

TEST_F(ListViewTest, ReloadRefillsKeepsThePlaceAndFollowsTheNewCount) {
    list->ReloadData();
    list->JumpToDataIndex(50);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 100 + 50 * 220);
    EXPECT_EQ(ActiveIndices().front(), 50);
    // Ten cells make 100 + 2000 + 180 + 60 = 2340 of content, far short of the old position 11100,
    // so the reload has to pull the position back to the end.
    data.count = 10;
    list->ReloadData();
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
    EXPECT_EQ(ActiveIndices().back(), 9);
    for (auto& c : list->activeCellViews())
        EXPECT_EQ(static_cast<NumberCell*>(c.get())->label->text(), std::to_string(c->dataIndex() + 1));
    data.count = 0;
    list->ReloadData();
    EXPECT_TRUE(list->activeCellViews().empty());
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
}

TEST_F(ListViewTest, CellsOfSizeZeroAreLeftOutWithoutTrouble) {
    data.size = 0.0f;
    data.count = 100000;
    list->ReloadData();
    EXPECT_TRUE(list->activeCellViews().empty());
    EXPECT_FLOAT_EQ(list->contentSize(), 160.0f);
    ui::DragBy("Strip", {-300, 0});
    Runtime::Current().Run(30);
    EXPECT_EQ(data.built, 0);

    // Mixed: the empty ones take no room and no spacing; bad sizes count as empty.
    data.count = 5;
    // Rows 0 and 4 keep their own indices though the three between them are skipped. A single gap
    // parts them, so cell 4 starts at 320 and not at 100 + 200 + 4 * 20 = 380.
    data.sizes = {200, 0, -5, std::numeric_limits<float>::quiet_NaN(), 200};
    list->ReloadData();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 4}));
    EXPECT_FLOAT_EQ(list->GetCellStart(4), 100 + 200 + 20);
}

TEST_F(ListViewTest, AVerticalListRunsDownFromTheTop) {
    list->SetOrientation(RecyclingListView::Orientation::Vertical);
    list->SetTopMargin(10);
    list->SetBottomMargin(10);
    data.size = 150;
    list->ReloadData();
    // 400 high: cells start at 10, 180, 350.
    EXPECT_EQ(ActiveIndices(), Range(0, 2));
    Vector2 centre;
    ASSERT_TRUE(ui::ScreenPositionOf(list->GetCellViewAtDataIndex(0)->gameObject(), centre));
    EXPECT_NEAR(centre.y, 1200 - 10 - 75, 0.01f);
    ui::DragBy("Strip", {0, 340});
    list->scrollRect()->StopMovement();
    Runtime::Current().Run(1);  // the scroll area reports the move in its late update
    // At position 340 cell 1 (180..330) is just out and cell 2 (350..500) comes first; cell 3
    // starts at 520, in view and ready to be pressed.
    EXPECT_EQ(ActiveIndices().front(), 2);
    ASSERT_TRUE(ui::Press("Cell 3"));
    EXPECT_EQ(data.pressed, std::vector<int>{3});
}

TEST_F(ListViewTest, ADestroyedDataSourceEmptiesTheListOnTheNextReload) {
    // As a component this source dies with its GameObject, while data lives as long as the
    // fixture. Nobody tells the list: dataSource() must read null right after Destroy, before any
    // reload.
    class SourceComponent : public UIBehaviour, public Numbers {};
    auto* owner = CreateUIObject("Source");
    auto* source = owner->AddComponent<SourceComponent>();
    list->SetDataSource(source);
    list->ReloadData();
    EXPECT_EQ(ActiveIndices(), Range(0, 4));
    Destroy(owner);
    EXPECT_EQ(list->dataSource(), nullptr);
    list->ReloadData();
    EXPECT_TRUE(list->activeCellViews().empty());
}

TEST_F(ListViewTest, ContentMovedByATweenOfItsWorldXIsFollowed) {
    // As the level map snaps a cell to the centre: the content's world x tweened, the list following.
    list->ReloadData();
    Transform* content = list->scrollRect()->content()->transform();
    Tweens::MoveX(content, content->position().x - 2200.0f, 0.2f).SetEase(Ease::Linear);
    Runtime::Current().Run(20);
    EXPECT_NEAR(list->scrollPosition(), 2200.0f, 0.5f);
    EXPECT_EQ(ActiveIndices().front(), 9);  // 2200 - 100 = 2100, inside cell 9 (1980..2180)
    // A move made from outside must not count as a throw, or the content would coast on once the
    // tween is done.
    EXPECT_EQ(list->scrollRect()->velocity().x, 0.0f);
}

}  // namespace
