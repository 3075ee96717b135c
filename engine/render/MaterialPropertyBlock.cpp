/*
 * Keeps a small list of shader property values, searched linearly by id. The setters go through
 * Slot, which finds or adds the entry and bumps the version; the getters go through Find and fall
 * back to a neutral value. An id occurs at most once in the list, and both the comparison and the
 * hash rely on that.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
}  // namespace

// The version goes up even when the caller then writes the value already held. The returned
// reference points into the vector, so it must be used before another entry is added.
ShaderPropertyValue& MaterialPropertyBlock::Slot(int id, ShaderPropertyType type) {
    ++_version;
    for (auto& v : _values) {
        if (v.id == id) {
            v.type = type;
            return v;
        }
    }
    _values.push_back({id, type, {}, nullptr});
    return _values.back();
}

void MaterialPropertyBlock::SetFloat(int id, float v) {
    Slot(id, ShaderPropertyType::Float).value = {v, 0, 0, 0};
}
void MaterialPropertyBlock::SetVector(int id, Vector4 v) {
    Slot(id, ShaderPropertyType::Vector).value = v;
}
void MaterialPropertyBlock::SetColor(int id, Color c) {
    Slot(id, ShaderPropertyType::Color).value = {c.r, c.g, c.b, c.a};
}
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Texture2D> t) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(t);
}

const ShaderPropertyValue* MaterialPropertyBlock::Find(int id) const {
    for (auto& v : _values)
        if (v.id == id) return &v;
    return nullptr;
}

float MaterialPropertyBlock::GetFloat(int id) const {
    auto* v = Find(id);
    return v ? v->value.x : 0.0f;
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    auto* v = Find(id);
    return v ? v->value : Vector4{};
}
Color MaterialPropertyBlock::GetColor(int id) const {
    auto* v = Find(id);
    return v ? Color{v->value.x, v->value.y, v->value.z, v->value.w} : Color::clear();
}
const std::shared_ptr<Texture2D>& MaterialPropertyBlock::GetTexture(int id) const {
    // The getter returns a reference, so the missing case needs an object that outlives the call.
    static const std::shared_ptr<Texture2D> none;
    auto* v = Find(id);
    return v ? v->texture : none;
}

void MaterialPropertyBlock::Clear() {
    _values.clear();
    ++_version;
}

bool MaterialPropertyBlock::SameValuesExcept(const MaterialPropertyBlock& other, int ignoreId) const {
    size_t mine = 0, theirs = 0;
    for (auto& v : _values) {
        if (v.id == ignoreId) continue;
        ++mine;
        auto* o = other.Find(v.id);
        if (!o || o->type != v.type || !(o->value == v.value) || o->texture != v.texture) return false;
    }
    // The first loop only proves that this block's entries exist in the other one. With unique
    // ids, equal counts rule out extras there: {1, 2} against {1, 2, 3} passes the loop but fails
    // as 2 against 3.
    for (auto& v : other._values)
        if (v.id != ignoreId) ++theirs;
    return mine == theirs;
}

uint64_t MaterialPropertyBlock::HashExcept(int ignoreId) const {
    // Order-independent: a sum of per-entry hashes.
    uint64_t sum = 0;
    for (auto& v : _values) {
        if (v.id == ignoreId) continue;
        uint64_t h = Mix(static_cast<uint64_t>(v.id), static_cast<uint64_t>(v.type));
        h = Mix(h, Bits(v.value.x));
        h = Mix(h, Bits(v.value.y));
        h = Mix(h, Bits(v.value.z));
        h = Mix(h, Bits(v.value.w));
        // The texture counts by address, so the hash has no meaning outside this run.
        h = Mix(h, reinterpret_cast<uintptr_t>(v.texture.get()));
        sum += h;
    }
    return sum;
}

}  // namespace engine
