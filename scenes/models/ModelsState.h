#pragma once
// Per-runtime caches of the models: meshes by name, and the models' own random source, so building
// models never moves the game's random sequence. The meshes a runtime built are handed on as data
// when it ends, so a later runtime of the process copies them instead of building them again.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

namespace Models {

class ModelsState {
public:
    static ModelsState& Get();
    ModelsState() = default;
    ~ModelsState();
    ModelsState(const ModelsState&) = delete;
    ModelsState& operator=(const ModelsState&) = delete;

    // The mesh of that name, built by `make` the first time (in this process, for the models' random
    // state at that moment). `make` builds from its own parts and must not ask for other meshes.
    const std::shared_ptr<engine::Mesh>& MeshOf(const std::string& name,
                                                const std::function<std::shared_ptr<engine::Mesh>()>& make);
    // How many meshes the process keeps as data (runtimes that ended handed them in).
    static size_t KeptMeshCount();
    // Deterministic per runtime.
    uint32_t NextU32();
    float Value();  // [0, 1)
    int Range(int min, int maxExclusive);
    float Range(float min, float max);

private:
    // A mesh this runtime built itself: the random state before and after, and its version then.
    struct Built {
        engine::RandomSource::State rngBefore{}, rngAfter{};
        uint32_t version = 0;
    };
    std::unordered_map<std::string, std::shared_ptr<engine::Mesh>> _meshes;
    std::unordered_map<std::string, Built> _built;
    engine::RandomSource _random{0x6d2b79f5u};
};

}  // namespace Models
