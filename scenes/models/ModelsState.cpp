#include "scenes/models/ModelsState.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Runtime.h"

namespace Models {

namespace {

// Meshes as data, kept for the process once a runtime that built them ends, and copied into later
// runtimes' meshes (tools and tests make many runtimes; the game's one runtime keeps one copy). A
// mesh depends on its name and on the models' random state it was built from (the crowds draw from
// it), so that state is part of the key, and the state it left behind is kept to be restored when
// the data is reused: a runtime then goes on exactly as if it had built the mesh itself.
struct MeshData {
    std::string name;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<uint32_t> indices;
    std::vector<engine::SubMesh> submeshes;
    engine::RandomSource::State rngAfter{};
};

struct MeshCache {
    std::mutex mutex;
    std::map<std::pair<std::string, engine::RandomSource::State>, std::shared_ptr<const MeshData>> meshes;
};

// Never destroyed: a runtime that outlives the statics still hands its meshes in when it ends.
MeshCache& Cache() {
    static MeshCache* cache = new MeshCache;
    return *cache;
}

std::shared_ptr<engine::Mesh> MeshFrom(const MeshData& d) {
    auto m = std::make_shared<engine::Mesh>(d.name);
    m->vertices = d.vertices;
    m->normals = d.normals;
    m->uv = d.uv;
    m->colors = d.colors;
    m->indices = d.indices;
    m->submeshes = d.submeshes;
    m->MarkChanged();
    return m;
}

}  // namespace

ModelsState& ModelsState::Get() {
    return engine::Runtime::Current().State<ModelsState>();
}

size_t ModelsState::KeptMeshCount() {
    MeshCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.meshes.size();
}

ModelsState::~ModelsState() {
    MeshCache& cache = Cache();
    for (auto& [name, built] : _built) {
        auto it = _meshes.find(name);
        if (it == _meshes.end()) continue;
        std::shared_ptr<engine::Mesh>& mesh = it->second;
        // Only meshes nobody holds any more and nobody changed: their arrays can be taken as they are.
        if (!mesh || mesh.use_count() != 1 || mesh->version() != built.version) continue;
        auto d = std::make_shared<MeshData>();
        d->name = mesh->name();
        d->vertices = std::move(mesh->vertices);
        d->normals = std::move(mesh->normals);
        d->uv = std::move(mesh->uv);
        d->colors = std::move(mesh->colors);
        d->indices = std::move(mesh->indices);
        d->submeshes = std::move(mesh->submeshes);
        d->rngAfter = built.rngAfter;
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.meshes.emplace(std::make_pair(name, built.rngBefore), std::move(d));
    }
}

const std::shared_ptr<engine::Mesh>& ModelsState::MeshOf(
    const std::string& name, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    auto& slot = _meshes[name];
    if (slot) return slot;
    MeshCache& cache = Cache();
    std::shared_ptr<const MeshData> data;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.meshes.find({name, _random.state()});
        if (it != cache.meshes.end()) data = it->second;
    }
    if (data) {
        _random.SetState(data->rngAfter);
        slot = MeshFrom(*data);
        return slot;
    }
    const engine::RandomSource::State before = _random.state();
    slot = make();
    if (!slot) return slot;
    // Built by appending: give back what the arrays grew beyond their size.
    slot->vertices.shrink_to_fit();
    slot->normals.shrink_to_fit();
    slot->uv.shrink_to_fit();
    slot->colors.shrink_to_fit();
    slot->indices.shrink_to_fit();
    _built[name] = {before, _random.state(), slot->version()};
    return slot;
}

uint32_t ModelsState::NextU32() {
    return _random.NextU32();
}

float ModelsState::Value() {
    return _random.Fraction();
}

int ModelsState::Range(int min, int maxExclusive) {
    return _random.Range(min, maxExclusive);
}

float ModelsState::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace Models
