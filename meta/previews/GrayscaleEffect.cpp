/*
 * Writes one grey amount into the property blocks of the listed renderers, without touching their
 * materials.
 */
#include "meta/previews/GrayscaleEffect.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Previews {

void GrayscaleEffect::SetPower(float power) {
    // With the default bounds, a power of 0.5 gives 0.45.
    const float amount = engine::Mathf::Lerp(_amountMin, _amountMax, power);
    _currAmount = amount;
    for (auto& ref : _renderers) {
        engine::Renderer* r = ref.get();
        if (!r) continue;
        // A renderer that reports 0 materials counts as having 1, and _materialCount caps the
        // result: 6 materials under a cap of 4 give 4.
        const int slots = std::min(_materialCount, std::max(1, r->materialCount()));
        for (int i = 0; i < slots; ++i) {
            // Keeps what else the slot's block holds (kit colours).
            r->GetPropertyBlock(_block, i);
            _block.SetFloat(engine::ShaderIds::GrayscaleAmount, amount);
            r->SetPropertyBlock(_block, i);
        }
    }
}

}  // namespace Previews
