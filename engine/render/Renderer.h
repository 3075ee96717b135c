#pragma once
// Base of everything drawn with materials: material slots (shared, or a copy owned by this
// renderer), property blocks per renderer and per slot, visibility, and the blob-shadow flag.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;
class Mesh;
struct RenderRegistry;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Slot 0.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    int materialCount() const { return static_cast<int>(_materials.size()); }

    // This renderer's own copy of slot 0, made on first use; later calls return the same copy.
    const std::shared_ptr<Material>& material();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Sets slot 0 as this renderer's material (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m);

    // Values on top of the materials: for every slot, or for one slot (those win over the
    // renderer-wide ones property by property). An empty block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;
    // The blocks as drawn (null when none).
    const MaterialPropertyBlock* rendererBlock() const { return _block.isEmpty() ? nullptr : &_block; }
    const MaterialPropertyBlock* slotBlock(int materialIndex) const;
    // Effective values: slot block, then renderer block, then the material.
    Color GetEffectiveColor(int materialIndex, int propertyId) const;

    // Inside the view of any enabled camera that draws this renderer's layer.
    bool isVisible() const;
    // World-space box.
    virtual Bounds bounds() const = 0;
    // What the draw list draws with the material slots; null draws nothing.
    virtual const Mesh* renderMesh() const { return nullptr; }

    // Draws a soft dark disc on the ground below it.
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool v) { _castShadows = v; }
    // 0..31, matched against Camera::cullingMask.
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    // Transparent draws sort by this first (higher later), then back to front.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    uint64_t serial() const { return _serial; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend struct RenderRegistry;
    int _registrySlot = -1;
    uint64_t _serial = 0;

private:
    struct SlotBlock {
        MaterialPropertyBlock block;
        bool set = false;
    };
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownsInstance;
    MaterialPropertyBlock _block;
    std::vector<SlotBlock> _slotBlocks;
    bool _castShadows = false;
    int _layer = 0;
    int _sortingOrder = 0;
};

// A mesh drawn with the renderer's materials: submesh i with slot i.
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    Bounds bounds() const override;
    const Mesh* renderMesh() const override { return _mesh.get(); }
    std::string TypeName() const override { return "MeshRenderer"; }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
