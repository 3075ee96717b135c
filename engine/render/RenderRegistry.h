#pragma once
// The enabled cameras, lights, renderers and effects of the current runtime. Components add
// themselves when enabled and leave when disabled, so building a frame walks flat lists instead of
// the scene tree. Removal swaps with the last entry; draw order never depends on list order (the
// serial, given at each enable, breaks ties).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Renderer;
class Camera;
class Light;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;

struct RenderRegistry {
    static RenderRegistry& Get();

    // Room the game asks for at start-up, so that an effect switched on in play does not grow a list.
    struct Capacities {
        size_t renderers = 0;
        size_t particleSystems = 0;
        size_t trails = 0;
    };
    void Reserve(const Capacities& c) {
        renderers.reserve(c.renderers);
        particleSystems.reserve(c.particleSystems);
        trails.reserve(c.trails);
    }

    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<LineRenderer*> lines;
    uint64_t nextSerial = 1;
    // Bumped when a camera is added or removed, or its depth changes.
    uint32_t cameraEpoch = 0;

    template <class T>
    void Add(std::vector<T*>& list, T* item) {
        if (item->_registrySlot >= 0) return;
        item->_registrySlot = static_cast<int>(list.size());
        item->_serial = nextSerial++;
        list.push_back(item);
    }
    template <class T>
    void Remove(std::vector<T*>& list, T* item) {
        int slot = item->_registrySlot;
        if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<size_t>(slot)] != item)
            return;
        T* last = list.back();
        list[static_cast<size_t>(slot)] = last;
        last->_registrySlot = slot;
        list.pop_back();
        item->_registrySlot = -1;
    }
};

}  // namespace engine
