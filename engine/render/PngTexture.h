#pragma once
// Textures from PNG bytes (a downloaded configuration carries them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class PngTexture {
public:
    // Largest side accepted; a bigger picture is refused rather than eat the memory.
    static constexpr int kMaxSide = 4096;
    // A repeating, mipmapped texture, or null with a reason.
    static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& png, const std::string& name,
                                             std::string* error);
};

}  // namespace engine
