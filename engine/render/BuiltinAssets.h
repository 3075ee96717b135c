#pragma once
// Textures and materials the renderer falls back on, made once per runtime.
#include <memory>

namespace engine {

class Texture2D;
class Material;

struct BuiltinAssets {
    static BuiltinAssets& Get();
    // 1 x 1 white.
    const std::shared_ptr<Texture2D>& whiteTexture();
    // A round spot, opaque in the middle and fading to the edge (particles, blob shadows).
    const std::shared_ptr<Texture2D>& softCircleTexture();
    // Standard, white: renderers without a material.
    const std::shared_ptr<Material>& defaultMaterial();
    // Particle, soft circle.
    const std::shared_ptr<Material>& defaultParticleMaterial();
    // UnlitTransparent, white: trails and lines without a material.
    const std::shared_ptr<Material>& defaultLineMaterial();

private:
    std::shared_ptr<Texture2D> _white, _soft;
    std::shared_ptr<Material> _default, _particle, _line;
};

}  // namespace engine
