#pragma once
// Where content files come from: a folder on disk, the shipped assets, a bundle, or memory (tests).
// Paths are relative and use '/': "game.json", "levels/<name>.json", "configs/<name>.json",
// "textures/<file>", "fonts/<file>".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AssetBundle.h"
#include "engine/io/IoResult.h"

namespace Configs {

namespace ContentPaths {
inline constexpr std::string_view GameFile = "game.json";
inline constexpr std::string_view LevelsFolder = "levels";
inline constexpr std::string_view ConfigsFolder = "configs";
inline constexpr std::string_view TexturesFolder = "textures";
inline constexpr std::string_view FontsFolder = "fonts";
inline constexpr std::string_view JsonExtension = ".json";
// The shipped content inside the assets folder.
inline constexpr std::string_view ShippedRoot = "content";
}  // namespace ContentPaths

class IContentSource {
public:
    virtual ~IContentSource() = default;

    // At most `maxBytes`; a bigger file is an error, never a large allocation.
    virtual engine::IoResult<std::vector<std::uint8_t>> ReadBytes(std::string_view path,
                                                                  std::size_t maxBytes) const = 0;
    // File names (not paths) directly inside `folder`, sorted; empty when there are none.
    virtual std::vector<std::string> ListFiles(std::string_view folder) const = 0;
    // How problems name the file.
    virtual std::string DisplayName(std::string_view path) const = 0;

    engine::IoResult<std::string> ReadText(std::string_view path, std::size_t maxBytes) const;
};

class DirectoryContentSource final : public IContentSource {
public:
    explicit DirectoryContentSource(std::filesystem::path root) : _root(std::move(root)) {}
    engine::IoResult<std::vector<std::uint8_t>> ReadBytes(std::string_view path,
                                                          std::size_t maxBytes) const override;
    std::vector<std::string> ListFiles(std::string_view folder) const override;
    std::string DisplayName(std::string_view path) const override;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// The folder that holds the shipped game.json, found through the built-in resources.
std::optional<std::filesystem::path> FindShippedContentDirectory();

class MemoryContentSource final : public IContentSource {
public:
    MemoryContentSource() = default;
    explicit MemoryContentSource(std::map<std::string, std::string, std::less<>> files)
        : _files(std::move(files)) {}
    void Set(std::string path, std::string text) { _files[std::move(path)] = std::move(text); }
    void Remove(std::string_view path);

    engine::IoResult<std::vector<std::uint8_t>> ReadBytes(std::string_view path,
                                                          std::size_t maxBytes) const override;
    std::vector<std::string> ListFiles(std::string_view folder) const override;
    std::string DisplayName(std::string_view path) const override { return std::string(path); }

private:
    std::map<std::string, std::string, std::less<>> _files;
};

// The assets of a bundle, named as the pack tool names them: the game file is the asset
// "GameConfig", every other file is the asset of its path. The assets must outlive the source.
class BundleContentSource final : public IContentSource {
public:
    static constexpr std::string_view GameConfigAsset = "GameConfig";

    BundleContentSource(const std::vector<engine::BundleAsset>& assets, std::string label)
        : _assets(assets), _label(std::move(label)) {}
    engine::IoResult<std::vector<std::uint8_t>> ReadBytes(std::string_view path,
                                                          std::size_t maxBytes) const override;
    std::vector<std::string> ListFiles(std::string_view folder) const override;
    std::string DisplayName(std::string_view path) const override;

    static std::string AssetNameFor(std::string_view path);

private:
    const engine::BundleAsset* Find(std::string_view path) const;
    const std::vector<engine::BundleAsset>& _assets;
    std::string _label;
};

}  // namespace Configs
