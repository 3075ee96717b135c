#include "engine/render/GpuResource.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
// The GL context is process-wide, so its owners are too (not per runtime).
struct Owners {
    std::vector<std::pair<uint32_t, IGpuResourceOwner*>> live;
    uint32_t next = 1;
};
// Never destroyed: textures held by other statics may hand back handles during exit.
Owners& O() {
    static Owners* o = new Owners;
    return *o;
}
}  // namespace

uint32_t GpuResources::RegisterOwner(IGpuResourceOwner* owner) {
    uint32_t id = O().next++;
    O().live.emplace_back(id, owner);
    return id;
}

void GpuResources::UnregisterOwner(uint32_t id) {
    std::erase_if(O().live, [id](const auto& e) { return e.first == id; });
}

bool GpuResources::IsOwnerAlive(uint32_t id) {
    for (auto& e : O().live)
        if (e.first == id) return true;
    return false;
}

void GpuResources::Release(GpuResourceKind kind, GpuHandles& handles) {
    if (handles.owner != 0) {
        for (auto& e : O().live)
            if (e.first == handles.owner) e.second->ReleaseGpu(kind, handles);
    }
    handles = GpuHandles{};
}

}  // namespace engine
