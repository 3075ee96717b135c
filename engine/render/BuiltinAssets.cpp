/*
 * Makes the fallback textures and materials on demand: the first call of a getter builds the asset
 * and stores it, and later calls return the same shared pointer. The instance belongs to the
 * current runtime's state.
 */
#include "engine/render/BuiltinAssets.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

BuiltinAssets& BuiltinAssets::Get() {
    return Runtime::Current().State<BuiltinAssets>();
}

const std::shared_ptr<Texture2D>& BuiltinAssets::whiteTexture() {
    if (!_white) _white = std::make_shared<Texture2D>(1, 1, "White");
    return _white;
}

const std::shared_ptr<Texture2D>& BuiltinAssets::softCircleTexture() {
    if (!_soft) {
        constexpr int n = 64;
        _soft = std::make_shared<Texture2D>(n, n, "SoftCircle");
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at texel centres to keep the spot symmetric: x = 0 gives -0.984 and x =
                // 63 gives +0.984.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Beyond a distance of 1 this clamps to 0, so the corners are fully transparent.
                float a = Mathf::Clamp01(1.0f - d);
                // Smoothstep flattens both ends of the ramp: 0.25 becomes 0.156, 0.5 stays 0.5.
                a = a * a * (3.0f - 2.0f * a);
                _soft->SetPixel(x, y, Color(1, 1, 1, a));
            }
        }
        _soft->MarkChanged();
    }
    return _soft;
}

const std::shared_ptr<Material>& BuiltinAssets::defaultMaterial() {
    if (!_default) _default = Material::Create("Standard", "Default");
    return _default;
}

const std::shared_ptr<Material>& BuiltinAssets::defaultParticleMaterial() {
    if (!_particle) {
        _particle = Material::Create("Particle", "Default-Particle");
        _particle->SetMainTexture(softCircleTexture());
    }
    return _particle;
}

const std::shared_ptr<Material>& BuiltinAssets::defaultLineMaterial() {
    if (!_line) _line = Material::Create("UnlitTransparent", "Default-Line");
    return _line;
}

}  // namespace engine
