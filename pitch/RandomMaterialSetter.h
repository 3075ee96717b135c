#pragma once
// Gives a renderer one material drawn from a list (a random skin), either the material itself or a
// copy made once per source material for the whole run. A model whose skin is split over several
// renderers links the others, and they get the same material.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace MaterialUtils {

class RandomMaterialSetter : public engine::Component {
public:
    // Template set-up.
    void SetRenderer(engine::Renderer* renderer) { _renderer = renderer; }
    void AddLinkedRenderer(engine::Renderer* renderer);
    void SetMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
        _materials = std::move(materials);
    }
    void SetSetInAwake(bool value) { _setInAwake = value; }
    void SetUseSharedMaterials(bool value) { _useSharedMaterials = value; }

    void SetRandom();
    engine::Renderer* Renderer() const { return _renderer.get(); }
    // The run's copy of `source`, made on first request.
    static std::shared_ptr<engine::Material> GetMaterialInstance(
        const std::shared_ptr<engine::Material>& source);

    void Awake() override;

private:
    bool _setInAwake = true;
    bool _useSharedMaterials = true;
    std::vector<std::shared_ptr<engine::Material>> _materials;
    engine::Ref<engine::Renderer> _renderer;
    std::vector<engine::Ref<engine::Renderer>> _linkedRenderers;
};

}  // namespace MaterialUtils
