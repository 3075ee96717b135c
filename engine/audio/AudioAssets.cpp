/*
 * Turns a sound's path into an existing file and reads the length of a WAV file from its header
 * without loading the samples. Lookup tries the shipped resources first and the build tree's
 * assets second, the latter only for a binary run from that tree. The WAV reader walks the file's
 * chunks, takes the format from one and the byte count from another, and divides to get seconds.
 * Failures come back as an empty optional, with a reason from the reader if the caller asked for
 * one.
 */
#include "engine/audio/AudioAssets.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/io/Resources.h"

#ifndef PD_BUILD_ASSETS_DIR
// Lets this file compile when the build does not define the folder.
#define PD_BUILD_ASSETS_DIR ""
#endif

namespace engine {

namespace {

// WAV numbers are little-endian. Building them from bytes works on any host and at any alignment;
// the casts come before the shifts so that a top byte of 128 or more does not overflow a signed
// int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The caller may pass no error string, in which case the reason is dropped.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

std::filesystem::path AudioAssets::BuildAssetsDir() {
    return std::filesystem::path(PD_BUILD_ASSETS_DIR);
}

std::optional<std::filesystem::path> AudioAssets::Find(std::string_view path) {
    // With an error_code, is_regular_file reports a file system error as false instead of
    // throwing.
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.is_absolute()) {
        // An absolute path is final: if the file is not there, no other folder is tried.
        if (std::filesystem::is_regular_file(p, ec)) return p;
        return std::nullopt;
    }
    if (auto found = Resources::Find(path)) return found;
    // Stops a relative path that fails this check from being joined to the build folder below.
    if (!Resources::IsSafeRelativePath(path)) return std::nullopt;
    const std::filesystem::path build = BuildAssetsDir();
    // Sounds made in the build tree are for binaries run from there; an installed game has its own.
    if (!build.empty() && Resources::RunsFromBuildTree()) {
        std::filesystem::path candidate = build / p;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<WavInfo> AudioAssets::ReadWavInfo(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path.string());
        return std::nullopt;
    }
    // Twelve bytes: "RIFF", a size that is not used here, then "WAVE".
    std::array<uint8_t, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        Fail(error, path.string() + " is not a WAV file");
        return std::nullopt;
    }
    WavInfo info;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // Walk the chunks; a bounded number, so a corrupt size cannot make this spin.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<uint8_t, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) break;
        const std::string_view id(reinterpret_cast<const char*>(head.data()), 4);
        const uint32_t size = U32(head.data() + 4);
        if (id == "fmt ") {
            std::array<uint8_t, 16> fmt{};
            // The first 16 bytes hold every field needed. A shorter chunk ends the walk and is
            // reported as having no sound data.
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) break;
            const uint16_t format = U16(fmt.data());
            info.channels = U16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            byteRate = U32(fmt.data() + 8);
            info.bitsPerSample = U16(fmt.data() + 14);
            if (format != 1 && format != 0xFFFE) {
                Fail(error, path.string() + ": only PCM WAV files are read");
                return std::nullopt;
            }
            haveFormat = true;
            // Skips what is left of the chunk, plus the pad byte that follows an odd size. A size
            // of 18 skips 2 bytes; a size of 17 skips 1 and the pad.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            // The byte rate must be known before the length can be worked out, so the format chunk
            // has to come first. The zero test also prevents a division by zero.
            if (!haveFormat || byteRate == 0) break;
            // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 88200 bytes of data give
            // 0.5 seconds.
            info.seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return info;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
        if (!in) break;
    }
    Fail(error, path.string() + ": no sound data in the WAV file");
    return std::nullopt;
}

}  // namespace engine
