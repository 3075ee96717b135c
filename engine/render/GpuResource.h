#pragma once
// GPU-side copies of textures, meshes and render targets belong to the backend that made them. The
// data objects only carry the backend's handles; when one is destroyed it hands its handles back to
// that backend (if it still exists), so nothing leaks and nothing is freed twice.
#include <cstdint>

namespace engine {

enum class GpuResourceKind : uint8_t { Texture = 0, Mesh, RenderTarget };

struct GpuHandles {
    uint32_t a = 0, b = 0, c = 0, d = 0;  // backend-defined names (buffers, textures, ...)
    uint32_t version = 0;                 // the data version the backend last uploaded
    uint32_t owner = 0;                   // which backend made them; 0: none
    bool empty() const { return owner == 0; }
};

class IGpuResourceOwner {
public:
    virtual ~IGpuResourceOwner() = default;
    virtual void ReleaseGpu(GpuResourceKind kind, const GpuHandles& handles) = 0;
};

// Main thread only. Owner ids are never reused, so a stale handle cannot reach a newer backend.
class GpuResources {
public:
    static uint32_t RegisterOwner(IGpuResourceOwner* owner);
    static void UnregisterOwner(uint32_t id);
    static bool IsOwnerAlive(uint32_t id);
    // Hands the handles back to their owner and clears them.
    static void Release(GpuResourceKind kind, GpuHandles& handles);
};

}  // namespace engine
