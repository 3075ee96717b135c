/*
 * Reads content by relative, slash-separated path from a directory, from memory or from the assets
 * of a bundle. Reads report failure through IoResult, with a missing file as NotFound. The byte
 * limit is inclusive: a file of exactly maxBytes is accepted. Listings give sorted bare names of
 * direct children, so a caller has to put the folder back in front before reading one.
 */
#include "content/ContentSource.h"

#include <algorithm>
#include <system_error>

#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"

namespace Configs {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

engine::IoResult<Bytes> Missing(std::string_view path) {
    return engine::IoResult<Bytes>::Failure(engine::IoStatus::NotFound, "no such file: " + std::string(path));
}

engine::IoResult<Bytes> FromText(std::string_view text, std::size_t maxBytes) {
    // Checked before the copy, so an oversized text costs no allocation of its size.
    if (text.size() > maxBytes)
        return engine::IoResult<Bytes>::Failure(engine::IoStatus::TooLarge,
                                                "the file is " + std::to_string(text.size()) +
                                                    " bytes, over the limit of " + std::to_string(maxBytes));
    return engine::IoResult<Bytes>::Success(Bytes(text.begin(), text.end()));
}

// Names directly inside `folder` among slash-separated paths.
template <class Range, class NameOf>
std::vector<std::string> ChildrenOf(const Range& range, std::string_view folder, NameOf nameOf) {
    std::string prefix(folder);
    // The slash keeps "levels" from matching "levels2/a.json". An empty folder gets none, since
    // top-level names such as "game.json" have no leading slash to match.
    if (!prefix.empty()) prefix += '/';
    std::vector<std::string> names;
    for (const auto& item : range) {
        std::string_view path = nameOf(item);
        // The "<=" also drops an entry equal to the prefix itself, which would give an empty name.
        if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = path.substr(prefix.size());
        // With folder "levels", "levels/a.json" leaves "a.json" and is listed, while
        // "levels/old/b.json" leaves "old/b.json" and is skipped as a deeper file.
        if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

engine::IoResult<std::string> IContentSource::ReadText(std::string_view path, std::size_t maxBytes) const {
    auto bytes = ReadBytes(path, maxBytes);
    // Status and message pass through unchanged, so a caller can still tell NotFound from
    // TooLarge.
    if (!bytes) return engine::IoResult<std::string>::Failure(bytes.Status, bytes.Error);
    return engine::IoResult<std::string>::Success(std::string(bytes.Value.begin(), bytes.Value.end()));
}

engine::IoResult<Bytes> DirectoryContentSource::ReadBytes(std::string_view path, std::size_t maxBytes) const {
    // This has to come before the join: operator/ discards _root when its right side is absolute,
    // and ".." parts would lead out of it.
    if (!engine::AssetBundle::IsSafeEntryName(path))
        return engine::IoResult<Bytes>::Failure(engine::IoStatus::Refused,
                                                "not a plain relative path: " + std::string(path));
    fs::path full = _root / fs::path(std::string(path));
    if (!engine::FileSystem::Exists(full)) return Missing(full.string());
    return engine::FileSystem::ReadAllBytes(full, maxBytes);
}

std::vector<std::string> DirectoryContentSource::ListFiles(std::string_view folder) const {
    std::vector<std::string> names;
    // An empty folder means the root itself and skips the name check. A refused or unreadable
    // folder gives an empty list, which a caller cannot tell from a folder without files.
    if (!folder.empty() && !engine::AssetBundle::IsSafeEntryName(folder)) return names;
    std::error_code ec;
    fs::directory_iterator it(_root / fs::path(std::string(folder)), ec);
    if (ec) return names;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting keeps the result the same across
    // platforms.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DirectoryContentSource::DisplayName(std::string_view path) const {
    // Normalizing works on the text alone and never touches the disk, so a file that does not
    // exist can be named too: "content/./levels/a.json" becomes "content/levels/a.json".
    return (_root / fs::path(std::string(path))).lexically_normal().string();
}

std::optional<fs::path> FindShippedContentDirectory() {
    std::string game(ContentPaths::ShippedRoot);
    game += '/';
    game += ContentPaths::GameFile;
    // The folder is located through its game file, so a content folder without one counts as not
    // found.
    auto found = engine::Resources::Find(game);
    if (!found) return std::nullopt;
    return found->parent_path();
}

void MemoryContentSource::Remove(std::string_view path) {
    auto it = _files.find(path);
    // Removing an absent path does nothing.
    if (it != _files.end()) _files.erase(it);
}

engine::IoResult<Bytes> MemoryContentSource::ReadBytes(std::string_view path, std::size_t maxBytes) const {
    auto it = _files.find(path);
    if (it == _files.end()) return Missing(path);
    return FromText(it->second, maxBytes);
}

std::vector<std::string> MemoryContentSource::ListFiles(std::string_view folder) const {
    return ChildrenOf(_files, folder, [](const auto& entry) { return std::string_view(entry.first); });
}

std::string BundleContentSource::AssetNameFor(std::string_view path) {
    // The game file is the one path stored under a different asset name; others are looked up as
    // they stand.
    if (path == ContentPaths::GameFile) return std::string(GameConfigAsset);
    return std::string(path);
}

const engine::BundleAsset* BundleContentSource::Find(std::string_view path) const {
    const std::string name = AssetNameFor(path);
    // A linear scan in which the first of two assets with the same name wins. The pointer refers
    // into _assets and holds only while that list is unchanged.
    for (const engine::BundleAsset& asset : _assets)
        if (asset.Name == name) return &asset;
    return nullptr;
}

engine::IoResult<Bytes> BundleContentSource::ReadBytes(std::string_view path, std::size_t maxBytes) const {
    const engine::BundleAsset* asset = Find(path);
    if (!asset) return Missing(DisplayName(path));
    if (asset->Bytes.size() > maxBytes)
        return engine::IoResult<Bytes>::Failure(engine::IoStatus::TooLarge,
                                                "the asset is " + std::to_string(asset->Bytes.size()) +
                                                    " bytes, over the limit of " + std::to_string(maxBytes));
    return engine::IoResult<Bytes>::Success(asset->Bytes);
}

std::vector<std::string> BundleContentSource::ListFiles(std::string_view folder) const {
    return ChildrenOf(_assets, folder, [](const engine::BundleAsset& a) { return std::string_view(a.Name); });
}

std::string BundleContentSource::DisplayName(std::string_view path) const {
    // Shows the path as it was asked for, not the asset name it maps to, so messages about the
    // game file keep its usual name.
    return _label + ":" + std::string(path);
}

}  // namespace Configs
