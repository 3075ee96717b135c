// Holds the UI's per-frame work to its promise of allocating nothing once warm.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {
using namespace engine;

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
        t->SetText("a label long enough to live on the heap");
    }
    Canvas* ring = CreateCanvas("Ring", Canvas::RenderMode::WorldSpace);
    uitest::ImageBox("Zone", ring->transform(), {0, 0}, {10, 10})->SetType(Image::Type::Filled);

    {
        const AllocationCounter::Scope first;
        UIRenderer::BuildDrawLists();  // the first build sizes the lists
        EXPECT_GT(first.Made(), 0u);
    }
    UIRenderer::BuildDrawLists();
    const AllocationCounter::Scope warm;
    auto lists = UIRenderer::BuildDrawLists();
    EXPECT_EQ(warm.Made(), 0u);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].list.texts.size(), 20u);
}

}  // namespace
