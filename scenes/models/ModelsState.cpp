#include "scenes/models/ModelsState.h"

#include "engine/core/Runtime.h"

namespace Models {

ModelsState& ModelsState::Get() {
    return engine::Runtime::Current().State<ModelsState>();
}

const std::shared_ptr<engine::Mesh>& ModelsState::MeshOf(
    const std::string& name, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    auto& slot = _meshes[name];
    if (!slot) slot = make();
    return slot;
}

uint32_t ModelsState::NextU32() {
    // xorshift32
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return _rng;
}

float ModelsState::Value() {
    return static_cast<float>(NextU32() >> 8) / 16777216.0f;
}

int ModelsState::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(NextU32() % static_cast<uint32_t>(maxExclusive - min));
}

float ModelsState::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace Models
