/*
 * Builds a PCM WAV image in memory, low byte first whatever the host's byte order, and writes it
 * to disk. WavBytes lays out the chunks, and WriteWav passes them to WriteFile, which also takes
 * bytes that are no sound. Both writers return the path, so a call can stand directly as a
 * loader's argument.
 */
#pragma once
// Small WAV files written into a temporary folder for the audio tests.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace audiotest {

using TempDir = testsupport::TempDir;

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 16-bit mono sine of `seconds` at 22050 Hz; an extra chunk before the data, as some tools write.
inline std::vector<uint8_t> WavBytes(double seconds, bool withListChunk = true) {
    const int rate = 22050;
    // Rounds down: 0.5 s gives 11025 frames.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 0);  // patched below
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, rate);
    // Bytes per second: one channel of 2 bytes at 22050 Hz is 44100.
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    if (withListChunk) {
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        // The size says 3 but 4 bytes follow, as RIFF pads odd chunks; a reader that skips only 3
        // misses the data chunk.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(12000.0 * std::sin(i * 0.12))));
    // The RIFF size leaves out its own tag and size field: 2 s with the extra chunk is 88256
    // bytes, so 88248 is stored.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

inline std::filesystem::path WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::filesystem::path WriteWav(const std::filesystem::path& dir, const std::string& name,
                                      double seconds) {
    return WriteFile(dir / name, WavBytes(seconds));
}

}  // namespace audiotest
