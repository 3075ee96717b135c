#pragma once
// Shader property ids under the names the game's colour and texture code uses.
#include "engine/render/Shader.h"

namespace RuntimeSettings {

struct ShaderConst {
    static constexpr int Color = engine::Shader::PropertyToID("_Color");
    static constexpr int MainColor = engine::Shader::PropertyToID("_MainColor");
    static constexpr int MainTex = engine::Shader::PropertyToID("_MainTex");
    static constexpr int SecondaryTex = engine::Shader::PropertyToID("_SecondaryTex");
    static constexpr int GrayscaleAmount = engine::Shader::PropertyToID("_GrayscaleAmount");
    static constexpr int MainTexST = engine::Shader::PropertyToID("_MainTex_ST");
    static constexpr int SecondaryST = engine::Shader::PropertyToID("_SecondaryTex_ST");
};

}  // namespace RuntimeSettings
