/*
 * Builds materials from a shader and a block of property values. Construction and shader switches
 * both end in ApplyShaderDefaults, which fills in the properties the shader needs, while copies
 * take over the source's values as they are. Each constructed material, copy or not, draws a new
 * id.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
uint32_t NextMaterialId() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

Material::Material(std::string_view shaderName, std::string name)
    : _name(std::move(name)), _id(NextMaterialId()) {
    bool found = false;
    _shader = Shader::Find(shaderName, &found);
    // Reads _name because the name parameter has already been moved from.
    if (!found)
        Log::Warning("Material '" + _name + "': unknown shader '" + std::string(shaderName) +
                     "', using Standard");
    ApplyShaderDefaults();
}

// Written out so the copy gets its own _id. A field added to the class must be added here too, or
// copies will not carry it.
Material::Material(const Material& other)
    : doubleSided(other.doubleSided),
      enableInstancing(other.enableInstancing),
      _name(other._name),
      _shader(other._shader),
      _renderQueue(other._renderQueue),
      _id(NextMaterialId()),
      _props(other._props) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    return std::make_shared<Material>(shaderName, std::move(name));
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto m = std::make_shared<Material>(source);
    m->_name = source._name + " (Instance)";
    return m;
}

void Material::SetShader(std::string_view shaderName) {
    bool found = false;
    ShaderKind k = Shader::Find(shaderName, &found);
    // An unknown name only warns: the switch still goes ahead with the kind Find returned.
    if (!found) Log::Warning("Material '" + _name + "': unknown shader '" + std::string(shaderName) + "'");
    SetShader(k);
}

void Material::SetShader(ShaderKind kind) {
    _shader = kind;
    ApplyShaderDefaults();
}

void Material::ApplyShaderDefaults() {
    // Only what is missing, so a shader switch keeps the values already set.
    auto color = [&](int id) {
        if (!_props.HasProperty(id)) _props.SetColor(id, Color::white());
    };
    auto st = [&](int id) {
        if (!_props.HasProperty(id)) _props.SetVector(id, {1, 1, 0, 0});
    };
    // The tint id depends on the shader, so switching to one with a different tint property adds
    // white there and leaves the old tint stored under its own id.
    color(Shader::TintPropertyId(_shader));
    st(ShaderIds::MainTexST);
    if (_shader == ShaderKind::DetailOverlay) st(ShaderIds::SecondaryTexST);
}

void Material::SetColor(int id, Color c) {
    _props.SetColor(id, c);
}
void Material::SetVector(int id, Vector4 v) {
    _props.SetVector(id, v);
}
void Material::SetFloat(int id, float v) {
    _props.SetFloat(id, v);
}
void Material::SetTexture(int id, std::shared_ptr<Texture2D> t) {
    _props.SetTexture(id, std::move(t));
}

int Material::renderQueue() const {
    // Negative means no override, so an explicit 0 counts as a real queue.
    if (_renderQueue >= 0) return _renderQueue;
    return Shader::IsTransparent(_shader) ? 3000 : 2000;
}

}  // namespace engine
