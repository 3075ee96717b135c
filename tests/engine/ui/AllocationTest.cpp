// Counts heap allocations while a scope is open, to hold the UI's per-frame work to its promise of
// allocating nothing once warm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {
bool g_counting = false;
size_t g_allocations = 0;
}  // namespace

// g++ sees malloc inside the replaced operator new and flags the matching free as a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

    g_counting = true;
    UIRenderer::BuildDrawLists();  // the first build sizes the lists
    g_counting = false;
    EXPECT_GT(g_allocations, 0u);
    UIRenderer::BuildDrawLists();
    g_allocations = 0;
    g_counting = true;
    auto lists = UIRenderer::BuildDrawLists();
    g_counting = false;
    EXPECT_EQ(g_allocations, 0u);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].list.texts.size(), 20u);
}

}  // namespace
