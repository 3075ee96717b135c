#pragma once
// Shaders are built into the renderer and chosen by name; materials and property blocks address
// their properties by id. An id is a hash of the name, so it is the same in every run and can be
// computed at compile time (constants such as ShaderIds::Color).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderKind : uint8_t {
    Standard = 0,      // lit: Lambert, hemispheric ambient, a little specular
    Unlit,             // texture x colour
    DetailOverlay,     // lit-free: tiled main texture x tint, a second texture over it with its own tiling
    UnlitTransparent,  // texture x colour, alpha blended, no depth write
    Particle,          // alpha blended billboards
    ParticleAdditive,  // additive billboards (flashes, sparks)
    Count
};

class Shader {
public:
    static constexpr int PropertyToID(std::string_view name) {
        // FNV-1a; the top bit is cleared so ids are non-negative.
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h & 0x7fffffffu);
    }
    // "Standard", "Unlit", "DetailOverlay", "UnlitTransparent", "Particle", "ParticleAdditive"; unknown
    // names give Standard (found = false).
    static ShaderKind Find(std::string_view name, bool* found = nullptr);
    static const char* Name(ShaderKind kind);
    static bool IsTransparent(ShaderKind kind) {
        return kind == ShaderKind::UnlitTransparent || kind == ShaderKind::Particle ||
               kind == ShaderKind::ParticleAdditive;
    }
    // The colour that tints the shader's output; it travels per instance so that renderers differing
    // only in it still draw in one instanced call.
    static int TintPropertyId(ShaderKind kind);
};

// Ids of the properties the built-in shaders read.
namespace ShaderIds {
inline constexpr int Color = Shader::PropertyToID("_Color");
inline constexpr int MainColor = Shader::PropertyToID("_MainColor");
inline constexpr int MainTex = Shader::PropertyToID("_MainTex");
inline constexpr int MainTexST = Shader::PropertyToID("_MainTex_ST");
inline constexpr int SecondaryTex = Shader::PropertyToID("_SecondaryTex");
inline constexpr int SecondaryTexST = Shader::PropertyToID("_SecondaryTex_ST");
inline constexpr int GrayscaleAmount = Shader::PropertyToID("_GrayscaleAmount");
inline constexpr int Glossiness = Shader::PropertyToID("_Glossiness");
inline constexpr int EmissionColor = Shader::PropertyToID("_EmissionColor");
}  // namespace ShaderIds

}  // namespace engine
