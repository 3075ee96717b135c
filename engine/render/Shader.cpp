/*
 * Converts built-in shader names to ShaderKind values and back through one table indexed by the
 * enum's value, and picks which property id carries a kind's tint.
 */
#include "engine/render/Shader.h"

namespace engine {
namespace {
constexpr const char* kNames[] = {"Standard",         "Unlit",    "DetailOverlay",
                                  "UnlitTransparent", "Particle", "ParticleAdditive"};
// Checks the count but not the order: entry i must name the kind whose value is i, since Find and
// Name both convert by position.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(ShaderKind::Count));
}  // namespace

ShaderKind Shader::Find(std::string_view name, bool* found) {
    for (size_t i = 0; i < static_cast<size_t>(ShaderKind::Count); ++i) {
        if (name == kNames[i]) {
            if (found) *found = true;
            return static_cast<ShaderKind>(i);
        }
    }
    if (found) *found = false;
    return ShaderKind::Standard;
}

const char* Shader::Name(ShaderKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < static_cast<size_t>(ShaderKind::Count) ? kNames[i] : "Standard";
}

int Shader::TintPropertyId(ShaderKind kind) {
    return kind == ShaderKind::DetailOverlay ? ShaderIds::MainColor : ShaderIds::Color;
}

}  // namespace engine
