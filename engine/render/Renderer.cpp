/*
 * Keeps a renderer's material slots and property overrides, and lists it in the registry while it
 * is enabled. A flag beside each material slot tells whether this renderer already has its own
 * material there, so copies are made only when first asked for. Colour lookups go from the slot's
 * override to the renderer's, then to the material.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
// The getters return references, so an empty slot list needs a null pointer that outlives the
// call.
const std::shared_ptr<Material> kNoMaterial;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return _materials.empty() ? kNoMaterial : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty()) {
        _materials.push_back(std::move(m));
        _ownsInstance.push_back(false);
    } else {
        _materials[0] = std::move(m);
        // With the flag cleared, the next material() call copies the new shared material instead
        // of handing it out for editing.
        _ownsInstance[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    _materials = std::move(ms);
    _ownsInstance.assign(_materials.size(), false);
}

const std::shared_ptr<Material>& Renderer::material() {
    if (_materials.empty()) return kNoMaterial;
    // A null slot is left unowned, so a material set there later through the shared setters is
    // still copied on first use.
    if (!_ownsInstance[0] && _materials[0]) {
        _materials[0] = Material::Instantiate(*_materials[0]);
        _ownsInstance[0] = true;
    }
    return _materials[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        if (!_ownsInstance[i] && _materials[i]) {
            _materials[i] = Material::Instantiate(*_materials[i]);
            _ownsInstance[i] = true;
        }
    }
    return _materials;
}

// The shared setter makes slot 0 if there was none, so the index is valid here. Marking it owned
// makes material() return this very object, and edits then reach anyone else who holds it.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    _ownsInstance[0] = true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) return;
    auto i = static_cast<size_t>(materialIndex);
    // Grows only as far as needed: index 2 on an empty list makes three entries, with 0 and 1 left
    // unset. The index is not checked against the material count, so blocks may be set before
    // materials.
    if (_slotBlocks.size() <= i) _slotBlocks.resize(i + 1);
    _slotBlocks[i].block = block;
    // An empty block turns the override off but keeps the entry, so other slots keep their
    // indices.
    _slotBlocks[i].set = !block.isEmpty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    if (const MaterialPropertyBlock* b = slotBlock(materialIndex))
        out = *b;
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!_block.isEmpty()) return true;
    for (auto& s : _slotBlocks)
        if (s.set) return true;
    return false;
}

const MaterialPropertyBlock* Renderer::slotBlock(int materialIndex) const {
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= _slotBlocks.size()) return nullptr;
    auto& s = _slotBlocks[static_cast<size_t>(materialIndex)];
    return s.set ? &s.block : nullptr;
}

// Falls through property by property: a slot block that lacks this property does not hide the
// renderer's value. With no value and no material in the slot, the result is the clear colour.
Color Renderer::GetEffectiveColor(int materialIndex, int propertyId) const {
    if (auto* b = slotBlock(materialIndex)) {
        if (auto* v = b->Find(propertyId)) return {v->value.x, v->value.y, v->value.z, v->value.w};
    }
    if (auto* v = _block.Find(propertyId)) return {v->value.x, v->value.y, v->value.z, v->value.w};
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < _materials.size() &&
        _materials[static_cast<size_t>(materialIndex)])
        return _materials[static_cast<size_t>(materialIndex)]->GetColor(propertyId);
    return Color::clear();
}

bool Renderer::isVisible() const {
    // The slot is -1 while unregistered, so a disabled renderer is never visible.
    if (_registrySlot < 0) return false;
    Bounds b = bounds();
    for (Camera* c : RenderRegistry::Get().cameras) {
        // Each layer is one bit of the mask: layer 3 tests the bit worth 8.
        if (!(c->cullingMask() & (1u << _layer))) continue;
        if (c->frustum().Intersects(b)) return true;
    }
    return false;
}

void Renderer::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.renderers, this);
}

void Renderer::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.renderers, this);
}

Bounds MeshRenderer::bounds() const {
    // Without a mesh the box shrinks to a point at the object's position.
    if (!_mesh) return Bounds(transform()->position(), Vector3::zero());
    return _mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
