/*
 * Moves content into and out of a single bundle. PackContent first loads everything through a
 * ContentLoader to check it, then reads the same paths again from the source and adds the raw
 * bytes to a BundleWriter, so the bundle holds the files themselves and not the parsed objects.
 * The two load functions go the other way and refuse a bundle without a usable game configuration.
 */
#include "content/ContentBundles.h"

#include <set>
#include <utility>

#include "content/ContentLoader.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/BundleWriter.h"
#include "engine/io/FileSystem.h"

namespace AssetBundles {
namespace {

using Bytes = std::vector<std::uint8_t>;

engine::IoResult<Bytes> PackFailure(std::string why) {
    return engine::IoResult<Bytes>::Failure(engine::IoStatus::Malformed, std::move(why));
}

}  // namespace

engine::IoResult<Bytes> PackContent(const Configs::IContentSource& source, const PackOptions& options,
                                    Configs::ContentReport& report) {
    // The order matters: LoadGame records which levels are listed, and without it LoadAllLevels
    // would warn about every level file. The two LoadAll calls also read files that nothing refers
    // to, so an error in an unused config stops the packing too.
    Configs::ContentLoader loader(source);
    auto game = loader.LoadGame();
    loader.LoadAllConfigs();
    loader.LoadAllLevels();
    report.Append(loader.Report());
    if (loader.Report().HasErrors() || !game)
        return PackFailure("the content has errors; nothing was packed");

    engine::BundleWriter writer;
    std::string error;
    // Adds one file under the asset name made from its path. A failure fills `error` and gives
    // false; the loops below then stop through `ok`, so the first message is the one returned.
    auto add = [&](const std::string& path, std::string_view type, std::size_t maxBytes) {
        auto bytes = source.ReadBytes(path, maxBytes);
        if (!bytes) {
            error = source.DisplayName(path) + ": " + bytes.Error;
            return false;
        }
        std::string why;
        if (!writer.AddAsset(Configs::BundleContentSource::AssetNameFor(path), type, bytes.Value, &why)) {
            error = source.DisplayName(path) + ": " + why;
            return false;
        }
        return true;
    };
    const auto& limits = loader.Limits();
    bool ok = add(std::string(Configs::ContentPaths::GameFile), AssetTypes::GameConfig, limits.MaxFileBytes);
    // A level listed twice is only a warning in LoadGame and stands twice in `Levels`; the set
    // packs it once.
    std::set<std::string> levels;
    for (const auto& level : game->Levels) {
        if (!ok) break;
        if (levels.insert(level->Name).second)
            ok = add(std::string(Configs::ContentPaths::LevelsFolder) + "/" + level->Name + ".json",
                     AssetTypes::LevelConfig, limits.MaxFileBytes);
    }
    // Uses the loader's library and not the one in `game`, which was filled before LoadAllConfigs
    // ran.
    for (const std::string& name : loader.Library()->Names()) {
        if (!ok) break;
        ok = add(std::string(Configs::ContentPaths::ConfigsFolder) + "/" + name + ".json", AssetTypes::Config,
                 limits.MaxFileBytes);
    }
    if (const auto& patterns = game->ServerOnlyPatterns()) {
        // Patterns may share a texture, so each asset name is added once.
        std::set<std::string> textures;
        for (const auto& p : patterns->Patterns)
            for (const auto* t : {&p.GoalTileTexture, &p.CenterTileTexture, &p.LoopingTileTexture})
                if (ok && textures.insert(t->AssetName).second)
                    ok = add(t->AssetName, AssetTypes::Texture, limits.MaxTextureBytes);
    }
    for (const std::string& font : source.ListFiles(Configs::ContentPaths::FontsFolder)) {
        if (!ok) break;
        ok = add(std::string(Configs::ContentPaths::FontsFolder) + "/" + font, AssetTypes::Font,
                 options.MaxFontBytes);
    }
    if (!ok) return PackFailure(error);
    writer.SetContentVersion(options.ContentVersion.empty() ? game->ContentVersion : options.ContentVersion);
    return writer.Build();
}

engine::IoResult<BundleAssetsPtr> LoadGameConfigBundleFromMemory(std::span<const std::uint8_t> bytes,
                                                                 std::string label) {
    using Result = engine::IoResult<BundleAssetsPtr>;
    auto bundle = engine::AssetBundle::LoadFromMemory(bytes);
    if (!bundle) return Result::Failure(bundle.Status, label + ": " + bundle.Error);
    BundleAssetsPtr assets = BundleAssets::FromBundle(label, std::move(bundle.Value));
    assets->Report().Log("bundle " + label + ": ");
    // Tested before the configuration itself, so the message tells a bundle without the asset from
    // one whose asset has errors.
    if (!assets->HasGameConfigAsset())
        return Result::Failure(engine::IoStatus::Malformed, label + ": the bundle has no GameConfig asset");
    if (!assets->GameConfig())
        return Result::Failure(engine::IoStatus::Malformed,
                               label + ": the bundle's game configuration has errors");
    return Result::Success(std::move(assets));
}

engine::IoResult<BundleAssetsPtr> LoadGameConfigBundleFromFile(const std::filesystem::path& path) {
    using Result = engine::IoResult<BundleAssetsPtr>;
    // The default bundle limit caps the read. A read failure names the full path, later failures
    // only the file name.
    auto bytes = engine::FileSystem::ReadAllBytes(path, engine::BundleLimits{}.MaxBundleBytes);
    if (!bytes) return Result::Failure(bytes.Status, path.string() + ": " + bytes.Error);
    return LoadGameConfigBundleFromMemory(bytes.Value, path.filename().string());
}

}  // namespace AssetBundles
