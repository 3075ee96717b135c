#pragma once
// Property values applied to one renderer (or one of its material slots) on top of its shared
// material, so that many renderers can share a material and still differ in colour or texture
// without copying it. Setting a block on a renderer copies its values.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;

enum class ShaderPropertyType : uint8_t { Float = 0, Vector, Color, Texture };

struct ShaderPropertyValue {
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 value;  // a float in x; colours as r, g, b, a
    std::shared_ptr<Texture2D> texture;
};

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float v);
    void SetVector(int id, Vector4 v);
    void SetColor(int id, Color c);
    void SetTexture(int id, std::shared_ptr<Texture2D> t);
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }

    // Missing properties read as 0, a zero vector, clear black and no texture.
    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    Color GetColor(int id) const;
    const std::shared_ptr<Texture2D>& GetTexture(int id) const;
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    const ShaderPropertyValue* Find(int id) const;

    void Clear();
    bool isEmpty() const { return _values.empty(); }
    const std::vector<ShaderPropertyValue>& values() const { return _values; }

    // Same values, ignoring the property `ignoreId` (the per-instance tint) and order.
    bool SameValuesExcept(const MaterialPropertyBlock& other, int ignoreId) const;
    // A hash of every value but `ignoreId`'s, for sorting draws into batches.
    uint64_t HashExcept(int ignoreId) const;
    // Bumped on every change.
    uint32_t version() const { return _version; }

private:
    ShaderPropertyValue& Slot(int id, ShaderPropertyType type);
    std::vector<ShaderPropertyValue> _values;
    uint32_t _version = 0;
};

}  // namespace engine
