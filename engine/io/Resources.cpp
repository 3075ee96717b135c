/*
 * Turns a relative resource name into a file on disk and reads it. ReadText and ReadBytes share
 * ReadResource, which checks the name, asks Find for a path and hands that path to a reader
 * carrying the size limit. Find walks SearchRoots in order, so a file in an earlier folder hides
 * one of the same name in a later folder. The roots are worked out afresh on each lookup, while
 * the build tree test runs once per process and is remembered.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#ifndef PD_SOURCE_ASSETS_DIR
#define PD_SOURCE_ASSETS_DIR ""
#endif
#ifndef PD_BUILD_TREE_DIR
#define PD_BUILD_TREE_DIR ""
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// On Linux /proc/self/exe links to the running binary. If the link cannot be read the result is an
// empty path, which adds no search folder and never counts as inside the build tree.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

template <class T>
IoResult<T> Refused(std::string_view relativePath) {
    return IoResult<T>::Failure(
        IoStatus::Refused, "resource path '" + std::string(relativePath) + "' is not a plain relative path");
}

template <class T, class Read>
IoResult<T> ReadResource(std::string_view relativePath, Read read) {
    // Find turns a bad name down as well, but with the same empty result as for a missing file;
    // checking here first lets callers tell Refused from NotFound.
    if (!Resources::IsSafeRelativePath(relativePath)) {
        Log::Warning("Resources: refused '" + std::string(relativePath) + "'");
        return Refused<T>(relativePath);
    }
    auto found = Resources::Find(relativePath);
    if (!found) {
        return IoResult<T>::Failure(IoStatus::NotFound,
                                    "no built-in resource '" + std::string(relativePath) + "'");
    }
    return read(*found);
}

}  // namespace

// Splits at '/' and refuses a part that is exactly "..": "a/../b" fails, while "a..b/c" passes. A
// leading '/' is refused because joining an absolute path to a root discards the root.
bool Resources::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (relativePath.find('\0') != std::string_view::npos ||
        relativePath.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        if (relativePath.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::RunsFromBuildTree() {
    static const bool inside = [] {
        if (!*PD_BUILD_TREE_DIR) return false;
        std::string exe = ExecutableDir().lexically_normal().string();
        std::string tree = fs::path(PD_BUILD_TREE_DIR).lexically_normal().string();
        // Both sides end in exactly one slash so that the match stops at a folder boundary:
        // "/b/build-old/" does not start with "/b/build/", while the tree folder itself does.
        if (!tree.empty() && tree.back() == '/') tree.pop_back();
        exe += '/';
        return !tree.empty() && exe.rfind(tree + '/', 0) == 0;
    }();
    return inside;
}

std::vector<fs::path> Resources::SearchRoots() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("PD_RESOURCE_DIR"); env && *env) candidates.emplace_back(env);
    if (fs::path exeDir = ExecutableDir(); !exeDir.empty()) {
        candidates.push_back(exeDir / "assets");
        candidates.push_back(exeDir / ".." / "share" / "pitchdash" / "assets");
    }
    if (*PD_SOURCE_ASSETS_DIR && RunsFromBuildTree()) {
        candidates.emplace_back(PD_SOURCE_ASSETS_DIR);
        // What the build makes for the game (the banners' pictures and clips).
        candidates.push_back(fs::path(PD_BUILD_TREE_DIR) / "assets");
    }

    std::vector<fs::path> roots;
    for (auto& dir : candidates) {
        if (FileSystem::IsDirectory(dir)) roots.push_back(dir.lexically_normal());
    }
    return roots;
}

std::optional<fs::path> Resources::Find(std::string_view relativePath) {
    if (!IsSafeRelativePath(relativePath)) {
        Log::Warning("Resources: refused '" + std::string(relativePath) + "'");
        return std::nullopt;
    }
    for (const auto& root : SearchRoots()) {
        fs::path candidate = root / fs::path(relativePath);
        std::error_code ec;
        // The error_code form keeps a candidate that cannot be examined from throwing; the search
        // goes on to the next root.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

IoResult<std::string> Resources::ReadText(std::string_view relativePath, std::size_t maxBytes) {
    return ReadResource<std::string>(relativePath,
                                     [&](const fs::path& p) { return FileSystem::ReadAllText(p, maxBytes); });
}

IoResult<std::vector<std::uint8_t>> Resources::ReadBytes(std::string_view relativePath,
                                                         std::size_t maxBytes) {
    return ReadResource<std::vector<std::uint8_t>>(
        relativePath, [&](const fs::path& p) { return FileSystem::ReadAllBytes(p, maxBytes); });
}

}  // namespace engine
