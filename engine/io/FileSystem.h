#pragma once
// File access for the game's own data: where it lives, whole-file reads with a size cap, and writes
// that replace a file atomically so a crash or a full disk never leaves half a file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoResult.h"

namespace engine {

class FileSystem {
public:
    // $XDG_DATA_HOME/pitchdash, else $HOME/.local/share/pitchdash, unless overridden.
    static std::filesystem::path PersistentDataPath();
    // `--data-dir`; an empty path returns to the default.
    static void SetPersistentDataPath(std::filesystem::path path);
    // $XDG_CONFIG_HOME/pitchdash, else $HOME/.config/pitchdash.
    static std::filesystem::path ConfigPath();

    // Creates the folder and its parents; true when it exists as a folder afterwards.
    static bool CreateDirectory(const std::filesystem::path& path, std::string* error = nullptr);
    static bool Exists(const std::filesystem::path& path);
    static bool IsDirectory(const std::filesystem::path& path);

    // Reads a regular file of at most `maxBytes`; anything else (a folder, a pipe, a device, a
    // bigger file) is an error result, never a hang or an unbounded allocation.
    static IoResult<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                            std::size_t maxBytes);
    static IoResult<std::string> ReadAllText(const std::filesystem::path& path, std::size_t maxBytes);

    // Writes a temporary file beside the target, syncs it, renames it over the target and syncs the
    // folder. On any failure the temporary file is removed, the old file stays as it was, and false
    // is returned with the reason in `error`.
    static bool WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    std::string* error = nullptr);
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                   std::string* error = nullptr);
    // Told of every file an atomic write has just replaced: where files live in memory first (the
    // browser's), the platform copies them to lasting storage then. One observer; empty to remove.
    static void SetWriteObserver(std::function<void(const std::filesystem::path&)> observer);

    // Renames a bad file to a new sibling "<name>.<reason>-<UTC time>[-n]" that never replaces an
    // existing file; returns the new path.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string_view reason,
                                                          std::string* error = nullptr);
    static bool DeleteFile(const std::filesystem::path& path, std::string* error = nullptr);

    // An id that is safe to use as one file name inside a folder of ours.
    static bool IsPlainFileName(std::string_view name);
    static constexpr std::size_t MaxPlainFileNameLength = 128;
};

}  // namespace engine
