#pragma once
// Short vibrations of the device. The desktop has none: its backend does nothing, and the counts
// below tell tests (and the debug overlay) what the game asked for.
#include <cstdint>
#include <memory>

namespace engine {

enum class HapticImpulse : uint8_t { Light = 0, Medium, Heavy, Count };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Impulse(HapticImpulse kind) = 0;
};

class DesktopHaptics final : public IHaptics {
public:
    void Impulse(HapticImpulse) override {}
};

class Haptics {
public:
    // The desktop backend until one is set.
    static void SetBackend(std::unique_ptr<IHaptics> backend);
    static void Impulse(HapticImpulse kind);
    static void Medium() { Impulse(HapticImpulse::Medium); }
    static void Heavy() { Impulse(HapticImpulse::Heavy); }
    // Impulses handed to the backend so far in this runtime.
    static int Count(HapticImpulse kind);

    struct State;
};

}  // namespace engine
