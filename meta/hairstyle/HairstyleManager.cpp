/*
 * Hands out random hair colours and tinted copies of the hair and beard materials. A request takes
 * the current manager's source material to a cache keyed by source and packed colour; a miss makes
 * the copy and stores it. The manager reference and the cache sit in the Runtime's state, so
 * cached copies can outlive the manager that supplied the source.
 */
#include "meta/hairstyle/HairstyleManager.h"

#include <map>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "pitch/CosmeticRandom.h"

namespace Hairstyle {

namespace {
struct Key {
    const engine::Material* source;
    uint32_t rgba;
    bool operator<(const Key& o) const { return source != o.source ? source < o.source : rgba < o.rgba; }
};
struct Entry {
    // Held so that the address in the key cannot be reused by another material.
    std::shared_ptr<engine::Material> source;
    std::shared_ptr<engine::Material> copy;
};
struct State {
    engine::Ref<HairstyleManager> instance;
    std::map<Key, Entry> instancedMaterials;
};
State& S() {
    return engine::Runtime::Current().State<State>();
}
// Rounds each channel to a byte, red in the top one: magenta becomes 0xFF00FFFF, and a channel of
// 0.5 becomes 128. Colours that round alike share one copy, tinted with the first one asked for.
uint32_t Pack(engine::Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}
constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

void HairstyleManager::Awake() {
    S().instance = this;
}

HairstyleManager* HairstyleManager::Instance() {
    return S().instance.get();
}

engine::Color HairstyleManager::GetRandomHairColor(bool male) {
    HairstyleManager* m = Instance();
    if (!m) return kMagenta;
    const auto& list = male ? m->_hairColors : m->_hairColors_woman;
    if (list.empty()) return kMagenta;
    return list[static_cast<size_t>(Effects::CosmeticRandom().Range(0, static_cast<int>(list.size())))];
}

std::shared_ptr<engine::Material> HairstyleManager::GetColoredMaterial(
    const std::shared_ptr<engine::Material>& source, engine::Color color) {
    if (!source) return nullptr;
    auto& cache = S().instancedMaterials;
    const Key key{source.get(), Pack(color)};
    auto it = cache.find(key);
    // Callers with the same key get the same object, so a change to it shows on every renderer
    // that wears it.
    if (it != cache.end()) return it->second.copy;
    // The tint goes on a copy, so the source stays as it is for other colours.
    auto copy = engine::Material::Instantiate(*source);
    copy->SetColor(color);
    cache.emplace(key, Entry{source, copy});
    return copy;
}

std::shared_ptr<engine::Material> HairstyleManager::GetHairMaterial(engine::Color color) {
    HairstyleManager* m = Instance();
    return m ? GetColoredMaterial(m->_hairOriginMaterial, color) : nullptr;
}

std::shared_ptr<engine::Material> HairstyleManager::GetBeardMaterial(engine::Color color) {
    HairstyleManager* m = Instance();
    return m ? GetColoredMaterial(m->_beardOriginMaterial, color) : nullptr;
}

size_t HairstyleManager::InstancedMaterialCount() {
    return S().instancedMaterials.size();
}

}  // namespace Hairstyle
