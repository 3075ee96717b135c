#pragma once
// Greys a model's renderers by an amount between two authored bounds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Renderer;
}

namespace Previews {

class GrayscaleEffect : public engine::Component {
public:
    float _amountMin = 0.0f;
    float _amountMax = 0.9f;
    int _materialCount = 4;
    std::vector<engine::Ref<engine::Renderer>> _renderers;

    void SetPower(float power);
    float CurrentAmount() const { return _currAmount; }

private:
    float _currAmount = 0.0f;
    engine::MaterialPropertyBlock _block;
};

}  // namespace Previews
