/*
 * Looks up or builds a property block for the current colour and puts it on one material slot of
 * each live renderer; the subclasses here only decide when that runs.
 */
#include "pitch/MaterialColorModifier.h"

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/Hub.h"

namespace MaterialUtils {

void MaterialColorModifier::AddRenderer(engine::Renderer* renderer) {
    if (renderer) _renderers.emplace_back(renderer);
}

void MaterialColorModifier::SetColor() {
    if (!HasColor()) return;
    const engine::Color c = Color();
    // The key is the exact four floats, so a colour differing slightly in one channel gets its own
    // block.
    const Key key{c.r, c.g, c.b, c.a};
    auto it = _matLookup.find(key);
    if (it == _matLookup.end()) {
        engine::MaterialPropertyBlock block;
        block.SetColor(engine::ShaderIds::Color, c);
        it = _matLookup.emplace(key, std::move(block)).first;
    }
    for (auto& ref : _renderers)
        if (engine::Renderer* r = ref.get()) r->SetPropertyBlock(it->second, _materialIndex);
}

void SimpleMatColorModifier::Awake() {
    SetColor();
}

void StartLevelMaterialColorModifier::Awake() {
    Data::Hub::LevelStarted().Subscribe([this] { SetColor(); }).AddTo(this);
}

}  // namespace MaterialUtils
