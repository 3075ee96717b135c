// The game as it ships, with no network: the interstitial between levels plays one of our own
// banners (its clip really decoding), and the stand's screen shows our stand banners in turn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "meta/crosspromo/InGamePromoBanner.h"
#include "meta/crosspromo/PromoBanner.h"
#include "scenes/harness/GameHarness.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace {

TEST(ShippedBanners, TheInterstitialPlaysOurOwnBannerWithoutNetwork) {
    engine::Runtime rt;
    Scenes::GameHarness h;
    ASSERT_TRUE(h.Boot());
    auto* banner = rt.FindObjectOfType<CrossPromo::PromoBanner>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return banner->Ready(); }, 2.0f)) << "our banners need no network";
    EXPECT_TRUE(UI::PromoBanner::CanShowAds());
    const std::string first = banner->CurrentData()->Url;
    EXPECT_TRUE(first.starts_with("bundled:promo/")) << first;

    int runs = 0;
    UI::Game::InterstitialAdPopUp::Open().Fire([&] { ++runs; }, true);
    auto* popup = rt.FindObjectOfType<UI::Game::InterstitialAdPopUp>();
    ASSERT_TRUE(popup->IsShowing());
    auto* image = banner->GetComponentInChildren<engine::RawImage>(true);
    ASSERT_NE(image, nullptr);
    // A clip's frames change as it plays; a picture stays put. Either way the banner shows something.
    std::set<std::uint32_t> versions;
    for (int i = 0; i < 30; ++i) {
        h.Step(2);
        ASSERT_NE(banner->VideoPlayer(), nullptr);
        if (image->texture()) versions.insert(image->texture()->version());
    }
    EXPECT_FALSE(versions.empty());
    if (banner->VideoPlayer()->isPlaying()) {
        EXPECT_GT(versions.size(), 5u) << "the clip plays";
    }
    // Skipping unlocks after the countdown; then the popup closes and the action runs.
    h.StepSeconds(5.0f);
    EXPECT_TRUE(banner->SkipUnlocked());
    ASSERT_TRUE(h.Press("Interstitial/Column/CloseButton"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(popup->IsShowing());
    // The next banner is ready soon after.
    ASSERT_TRUE(h.StepUntil([&] { return banner->Ready(); }, 2.0f));
    EXPECT_NE(banner->CurrentData()->Url, first);
}

TEST(ShippedBanners, TheStandScreenShowsOurBannersLevelAfterLevel) {
    engine::Runtime rt;
    Scenes::GameHarness h;
    ASSERT_TRUE(h.Boot());
    std::set<std::string> shown;
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(h.StartLevel(level));
        h.Step(3);
        auto* stand = rt.FindObjectOfType<CrossPromo::InGamePromoBanner>();
        ASSERT_NE(stand, nullptr);
        ASSERT_NE(stand->CurrentData(), nullptr);
        ASSERT_NE(stand->AppliedTexture(), nullptr);
        EXPECT_EQ(stand->AppliedTexture()->width(), 480);
        EXPECT_EQ(stand->AppliedTexture()->height(), 160);
        shown.insert(stand->CurrentData()->Url);
    }
    EXPECT_EQ(shown.size(), 3u) << "a new banner each level";
}

}  // namespace
