// Holds the UI's per-frame work to its promise of allocating nothing once warm.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {
using namespace engine;

// The test builds the lists three times: the first build must allocate, the second settles what is
// left, and only the third is held to zero. The scene mixes an alpha group, a mask, buttons, texts
// and a filled world-space image, so a build that allocates for one of these kinds alone is still
// caught.
TEST(UIAllocations, ASteadyUiBuildsItsListsWithoutAllocating) {
    Canvas* hud = uitest::ScreenCanvas("Hud");
    auto* panel = uitest::Box("Panel", hud->transform(), {0, 0}, {1080, 400});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->gameObject()->AddComponent<RectMask2D>();
    for (int i = 0; i < 20; ++i) {
        uitest::ButtonBox("B" + std::to_string(i), panel->transform(), {i * 50.0f, 0}, {40, 40}, nullptr);
        auto* t = uitest::Box("T" + std::to_string(i), panel->transform(), {i * 50.0f, 50}, {40, 40})
                      ->gameObject()
                      ->AddComponent<Text>();
        // Longer than the small buffer inside std::string, so copying the text into a draw list
        // would reach the heap and be counted.
        t->SetText("a label long enough to live on the heap");
    }
    Canvas* ring = CreateCanvas("Ring", Canvas::RenderMode::WorldSpace);
    uitest::ImageBox("Zone", ring->transform(), {0, 0}, {10, 10})->SetType(Image::Type::Filled);

    {
        // Expecting a count above zero here shows that the counter sees the builder's allocations;
        // without it the zero below could mean a dead counter.
        const AllocationCounter::Scope first;
        UIRenderer::BuildDrawLists();  // the first build sizes the lists
        EXPECT_GT(first.Made(), 0u);
    }
    UIRenderer::BuildDrawLists();
    const AllocationCounter::Scope warm;
    auto lists = UIRenderer::BuildDrawLists();
    EXPECT_EQ(warm.Made(), 0u);
    // One entry per canvas. The texts are in entry 1, so the world-space canvas comes before the
    // screen canvas although it was created later.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].list.texts.size(), 20u);
}

class LabelCell : public ListViewCell {
public:
    Text* label = nullptr;
    // No cell has index -1, so a new cell gets its text the first time it is handed out.
    int shown = -1;
};

class Labels : public IListViewDataSource {
public:
    Template cell{"LabelCell", [] {
                      GameObject* go = CreateUIObject("LabelCell");
                      go->AddComponent<Image>();
                      go->AddComponent<Button>();
                      auto* c = go->AddComponent<LabelCell>();
                      c->label = CreateUIObject("Label", go->transform())->AddComponent<Text>();
                      return go;
                  }};
    int GetNumberOfCells(RecyclingListView&) override { return 100; }
    float GetCellViewSize(RecyclingListView&, int) override { return 200.0f; }
    // The cast relies on the template putting a LabelCell on the object it builds.
    ListViewCell* GetCellView(RecyclingListView& view, int i) override {
        auto* c = static_cast<LabelCell*>(view.GetCellView(cell));
        if (c->shown != i) {  // a cell back on its old index keeps its label as laid out
            c->shown = i;
            c->label->SetText(i % 2 ? "Level" : "Next");
        }
        return c;
    }
};

TEST(UIAllocations, AWarmListScrollsAndRecyclesWithoutAllocating) {
    Canvas* canvas = uitest::ScreenCanvas("Menu");
    auto* strip = uitest::Box("Strip", canvas->transform(), {0, 700}, {1080, 500});
    strip->gameObject()->AddComponent<Image>();
    strip->gameObject()->AddComponent<RectMask2D>();
    auto* list = strip->gameObject()->AddComponent<RecyclingListView>();
    list->scrollRect()->SetContent(uitest::Box("Content", strip->transform(), {0, 0}, {0, 0}));
    list->SetSpacing(30);
    Labels labels;
    list->SetDataSource(&labels);
    list->ReloadData();
    EventSystem& events = EventSystem::current();
    // A drag left with a fling, coasting, and the same back to the right.
    auto gesture = [&] {
        // The first pass drags from x = 840 to 240, the second from 240 to 840, at 30 pixels a
        // frame. The list therefore ends near its start, and a repeat covers the same cells.
        for (float dir : {-1.0f, 1.0f}) {
            Vector2 from{540 - 300 * dir, 900};
            events.Enqueue({PointerInput::Down, 0, from});
            for (int i = 1; i <= 20; ++i) {
                events.Enqueue({PointerInput::Move, 0, from + Vector2{dir * 30.0f * i, 0}});
                Runtime::Current().Tick(1.0f / 60.0f);
                UIRenderer::BuildDrawLists();
            }
            // The release is only queued here; the first tick of the coasting loop delivers it.
            events.Enqueue({PointerInput::Up, 0, from + Vector2{dir * 600.0f, 0}});
            for (int i = 0; i < 40; ++i) {
                Runtime::Current().Tick(1.0f / 60.0f);
                UIRenderer::BuildDrawLists();
            }
        }
    };
    // The unmeasured run creates the cells and grows the buffers that the second run reuses.
    gesture();
    float moved = list->scrollPosition();
    const AllocationCounter::Scope warm;
    gesture();
    EXPECT_EQ(warm.Made(), 0u);
    EXPECT_FALSE(list->recycledCellViews().empty());
    // Ending close to the first run's position shows that the measured run travelled the same way.
    EXPECT_NEAR(list->scrollPosition(), moved, 50.0f);
}

}  // namespace
