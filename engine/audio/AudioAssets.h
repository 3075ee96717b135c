#pragma once
// Where sound files are found, and what a WAV file's header says about its length.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    float seconds = 0.0f;
};

class AudioAssets {
public:
    // An absolute path as it is (when the file exists); a relative one through the shipped
    // resources, then the build tree's assets folder, where the synthesised sounds are written.
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The build tree's assets folder (empty in an installed game).
    static std::filesystem::path BuildAssetsDir();

    // The format and length of a PCM WAV file; none (with a reason) for anything else.
    static std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& path,
                                              std::string* error = nullptr);
};

}  // namespace engine
