// Handing a newer configuration to the game.
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "content/ContentBundles.h"
#include "content/ContentServices.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/GameObject.h"
#include "engine/io/MemoryPreferencesStore.h"

namespace {

using Integration::LevelConfigLoader;

// Checks how a packed game config becomes the current one. PackedGame turns in-memory content into
// bundle bytes and loads them back, so the tests use a bundle that went through the real format.
// LevelConfigLoader is reached through static calls, so its state is shared across the process:
// the first test needs no component to exist yet, and the second needs no config to have been
// received.
AssetBundles::BundleAssetsPtr PackedGame(const std::string& version) {
    auto content = contenttest::Source({{"one", contenttest::Level()}});
    content.Set("game.json", R"({"Levels": ["one"]})");
    Configs::ContentReport report;
    auto bytes = AssetBundles::PackContent(content, {version}, report);
    auto bundle = AssetBundles::LoadGameConfigBundleFromMemory(bytes.Value, "packed");
    return bundle.Value;
}

TEST(LevelConfigLoader, IsReadyOnceTheComponentExists) {
    EXPECT_FALSE(LevelConfigLoader::IsReady());
    engine::GameObject::Create("loader")->AddComponent<LevelConfigLoader>();
    EXPECT_TRUE(LevelConfigLoader::IsReady());
}

TEST(LevelConfigLoader, MakesTheBundleCurrentStoresItsVersionAndAnnouncesIt) {
    engine::MemoryPreferencesStore prefs;
    // Set before the bundle is handed over, so that the version is written to this in-memory store
    // and can be read back below.
    AssetBundles::ContentServices::SetPreferencesProvider(
        [&]() -> engine::IPreferencesStore& { return prefs; });
    EXPECT_EQ(LevelConfigLoader::CurrentGameConfig(), nullptr);

    std::vector<AssetBundles::BundleAssetsPtr> received;
    auto sub = LevelConfigLoader::OnNewGameConfigReceived().Subscribe(
        [&](const AssetBundles::BundleAssetsPtr& b) { received.push_back(b); });
    AssetBundles::BundleAssetsPtr bundle = PackedGame("1.2.0");
    // These two assertions guard the dereferences that follow, since a failed pack or load would
    // otherwise crash the test.
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->GameConfig(), nullptr);
    EXPECT_EQ(bundle->GameConfig()->ContentVersion, "1.2.0");

    LevelConfigLoader::OnGameConfigBundleReceived(bundle);
    // Pointer equality: the very bundle passed in becomes current, and the subscriber gets the
    // same one.
    EXPECT_EQ(LevelConfigLoader::CurrentGameConfig(), bundle);
    EXPECT_EQ(prefs.GetString(LevelConfigLoader::CurrentVersionKey), "1.2.0");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bundle);

    // A null bundle is ignored: the earlier one stays current and the count of announcements stays
    // at 1.
    LevelConfigLoader::OnGameConfigBundleReceived(nullptr);
    EXPECT_EQ(LevelConfigLoader::CurrentGameConfig(), bundle);
    EXPECT_EQ(received.size(), 1u);
}

}  // namespace
