#pragma once
// Per-runtime caches of the models: meshes by name, and the models' own random source, so building
// models never moves the game's random sequence.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace Models {

class ModelsState {
public:
    static ModelsState& Get();

    // The mesh of that name, built by `make` the first time.
    const std::shared_ptr<engine::Mesh>& MeshOf(const std::string& name,
                                                const std::function<std::shared_ptr<engine::Mesh>()>& make);
    // Deterministic per runtime.
    uint32_t NextU32();
    float Value();  // [0, 1)
    int Range(int min, int maxExclusive);
    float Range(float min, float max);

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Mesh>> _meshes;
    uint32_t _rng = 0x6d2b79f5u;
};

}  // namespace Models
