/*
 * Draws one material from a list and puts it on the main renderer and its linked ones. In copy
 * mode the drawn material is swapped for an instance from a table kept in the runtime's state, so
 * setters that draw the same source share one copy.
 */
#include "pitch/RandomMaterialSetter.h"

#include <unordered_map>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace MaterialUtils {

namespace {
struct LookupState {
    std::unordered_map<const engine::Material*, std::shared_ptr<engine::Material>> MaterialLookup;
    // Keeps the sources alive so their addresses stay unique keys.
    std::vector<std::shared_ptr<engine::Material>> sources;
};
LookupState& S() {
    return engine::Runtime::Current().State<LookupState>();
}
}  // namespace

void RandomMaterialSetter::AddLinkedRenderer(engine::Renderer* renderer) {
    if (renderer) _linkedRenderers.emplace_back(renderer);
}

void RandomMaterialSetter::Awake() {
    // A renderer set beforehand wins; otherwise the one found on this object is used.
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    if (_setInAwake) SetRandom();
}

std::shared_ptr<engine::Material> RandomMaterialSetter::GetMaterialInstance(
    const std::shared_ptr<engine::Material>& source) {
    if (!source) return nullptr;
    LookupState& s = S();
    auto it = s.MaterialLookup.find(source.get());
    if (it != s.MaterialLookup.end()) return it->second;
    auto copy = engine::Material::Instantiate(*source);
    s.MaterialLookup.emplace(source.get(), copy);
    s.sources.push_back(source);
    return copy;
}

void RandomMaterialSetter::SetRandom() {
    // With no materials there is no valid index to draw.
    if (_materials.empty()) return;
    const auto& picked =
        _materials[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_materials.size())))];
    std::shared_ptr<engine::Material> material = _useSharedMaterials ? picked : GetMaterialInstance(picked);
    // A null entry in the list gives null in either mode, and the renderers then keep what they
    // had.
    if (!material) return;
    if (engine::Renderer* r = _renderer.get()) r->SetSharedMaterial(material);
    for (auto& ref : _linkedRenderers)
        if (engine::Renderer* r = ref.get()) r->SetSharedMaterial(material);
}

}  // namespace MaterialUtils
