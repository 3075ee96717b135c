/*
 * Draws the ring pixel by pixel into a texture, plain or striped, and wraps it in a sprite. Each
 * accessor makes its sprite on first use and keeps it in the current runtime's state, so later
 * calls share it. Coverage goes into alpha and the pattern into grey, which lets an image's colour
 * tint both.
 */
#include "scenes/RingSprite.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Scenes {
namespace {

struct RingSpriteState {
    std::shared_ptr<engine::Sprite> sprite, hatched;
};

std::shared_ptr<engine::Sprite> Make(bool hatched) {
    constexpr int kSize = 256;
    // Inner and outer radius as fractions of the half size, and the soft edge width in pixels.
    constexpr float kInner = 0.72f, kOuter = 0.97f, kSoft = 1.5f;
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, "RingSprite");
    auto& px = tex->pixels();
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - half), dy = (static_cast<float>(y) + 0.5f - half);
            float r = std::sqrt(dx * dx + dy * dy);
            // Distances inside each edge, in units of the soft width. The edges lie at radii 92.16
            // and 124.16, so a pixel at r = 93 gets 0.84 / 1.5 = 0.56 alpha.
            float inner = (r - kInner * half) / kSoft, outer = (kOuter * half - r) / kSoft;
            float a = std::fmin(1.0f, std::fmax(0.0f, std::fmin(inner, outer)));
            size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
            float shade = 1.0f;
            if (hatched) {
                // Stripes 12 pixels apart across the diagonal, softened over a pixel; the rim darker.
                const float d = std::fmod(static_cast<float>(x + y), 12.0f);
                // Full for d from 2 to 5, half at 1 and 6, zero for the rest of the 12.
                const float stripe = std::fmin(1.0f, std::fmax(0.0f, std::fmin(d - 0.5f, 6.5f - d)));
                shade = 1.0f - 0.45f * stripe;
                const float rim = std::fmin(inner, outer) * kSoft;  // pixels from the nearer edge
                // The factor climbs from 0.6 at the edge to 1.0 four pixels in, so the rim blends
                // without a step.
                if (rim < 4.0f) shade *= 0.6f + 0.1f * std::fmax(0.0f, rim);
            }
            px[i] = px[i + 1] = px[i + 2] = static_cast<uint8_t>(shade * 255.0f + 0.5f);
            px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    }
    tex->MarkChanged();
    auto sprite = engine::Sprite::Create(tex);
    sprite->name = hatched ? "HatchedRing" : "Ring";
    return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> RingSprite() {
    auto& state = engine::Runtime::Current().State<RingSpriteState>();
    if (!state.sprite) state.sprite = Make(false);
    return state.sprite;
}

std::shared_ptr<engine::Sprite> HatchedRingSprite() {
    auto& state = engine::Runtime::Current().State<RingSpriteState>();
    if (!state.hatched) state.hatched = Make(true);
    return state.hatched;
}

}  // namespace Scenes
