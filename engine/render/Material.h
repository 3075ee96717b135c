#pragma once
// A shader and its property values. Materials are shared by the renderers that use them; a renderer
// asking for its own copy (Renderer::material()) gets an instance that only it uses.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;

class Material {
public:
    // An unknown shader name logs a warning and falls back to "Standard".
    explicit Material(std::string_view shaderName = "Standard", std::string name = "");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(std::string_view shaderName = "Standard", std::string name = "");
    // A copy named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ShaderKind shader() const { return _shader; }
    const char* shaderName() const { return Shader::Name(_shader); }
    void SetShader(std::string_view shaderName);
    void SetShader(ShaderKind kind);

    // "_Color".
    Color color() const { return GetColor(ShaderIds::Color); }
    void SetColor(Color c) { SetColor(ShaderIds::Color, c); }
    // "_MainTex" and its tiling (xy) and offset (zw) in "_MainTex_ST".
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(ShaderIds::MainTex); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(ShaderIds::MainTex, std::move(t)); }
    void SetMainTextureScaleOffset(Vector2 scale, Vector2 offset) {
        SetVector(ShaderIds::MainTexST, {scale.x, scale.y, offset.x, offset.y});
    }

    void SetColor(int id, Color c);
    void SetVector(int id, Vector4 v);
    void SetFloat(int id, float v);
    void SetTexture(int id, std::shared_ptr<Texture2D> t);
    Color GetColor(int id) const { return _props.GetColor(id); }
    Vector4 GetVector(int id) const { return _props.GetVector(id); }
    float GetFloat(int id) const { return _props.GetFloat(id); }
    std::shared_ptr<Texture2D> GetTexture(int id) const { return _props.GetTexture(id); }
    bool HasProperty(int id) const { return _props.HasProperty(id); }
    void SetColor(std::string_view n, Color c) { SetColor(Shader::PropertyToID(n), c); }
    void SetVector(std::string_view n, Vector4 v) { SetVector(Shader::PropertyToID(n), v); }
    void SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
    void SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(n), std::move(t));
    }
    Color GetColor(std::string_view n) const { return GetColor(Shader::PropertyToID(n)); }
    bool HasProperty(std::string_view n) const { return HasProperty(Shader::PropertyToID(n)); }
    const MaterialPropertyBlock& properties() const { return _props; }

    // 2000 for opaque shaders, 3000 for transparent ones unless set; 2500 and above draw sorted back
    // to front after the opaque geometry.
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool isTransparent() const { return renderQueue() >= 2500; }
    // Both faces drawn (flags, banners seen from behind).
    bool doubleSided = false;
    // Renderers with the same mesh and material draw in one instanced call.
    bool enableInstancing = true;

    // Unique per material, for sort keys; never reused.
    uint32_t id() const { return _id; }
    uint32_t version() const { return _props.version(); }

private:
    void ApplyShaderDefaults();
    std::string _name;
    ShaderKind _shader = ShaderKind::Standard;
    int _renderQueue = -1;
    uint32_t _id;
    MaterialPropertyBlock _props;
};

}  // namespace engine
