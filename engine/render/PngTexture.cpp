/*
 * Turns encoded image bytes held in memory into a repeating four-channel texture. The header is
 * checked before any pixels are decoded, and each refusal returns null, with the reason written to
 * the error string if the caller gave one.
 */
#include "engine/render/PngTexture.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::shared_ptr<Texture2D> PngTexture::Decode(const std::vector<uint8_t>& png, const std::string& name,
                                              std::string* error) {
    auto fail = [&](std::string reason) -> std::shared_ptr<Texture2D> {
        if (error) *error = name + ": " + reason;
        return nullptr;
    };
    if (png.empty()) return fail("no image data");
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (png.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
    const auto* bytes = png.data();
    const int length = static_cast<int>(png.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, length, &w, &h, &comp))
        return fail(std::string("not an image (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return fail("image of " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");
    // The final 4 asks for four channels whatever the source holds, which the copy size relies on:
    // a 2 x 3 picture gives 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &comp, 4);
    if (!pixels) return fail(std::string("cannot decode (") + stbi_failure_reason() + ")");
    auto texture = std::make_shared<Texture2D>(w, h, name);
    std::memcpy(texture->pixels().data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    texture->repeat = true;
    texture->MarkChanged();
    return texture;
}

}  // namespace engine
