#pragma once
// Writes a short clip (MPEG-4 part 2 in an MP4 file) from frames painted by a callback: the clips
// the tests play and the banner tool ships are made with it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ClipSettings {
    int Width = 160;  // even
    int Height = 90;  // even
    int Fps = 15;
    int Frames = 15;
    int Quality = 4;  // 2 (best) .. 31
};

// paint(frameIndex, rgba) fills Width * Height * 4 bytes, rows top to bottom.
using PaintFrame = std::function<void(int frame, std::vector<std::uint8_t>& rgba)>;

bool EncodeClip(const std::filesystem::path& path, const ClipSettings& settings, const PaintFrame& paint,
                std::string* error);
// The same clip as bytes (through a scratch file in the temp folder); empty on failure.
std::vector<std::uint8_t> EncodeClipBytes(const ClipSettings& settings, const PaintFrame& paint,
                                          std::string* error);

}  // namespace engine
