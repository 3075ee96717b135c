/*
 * Counts each valid haptic request in per-runtime state and then passes it to the current backend,
 * which is replaceable but never null.
 */
#include "engine/audio/Haptics.h"

#include <array>

#include "engine/core/Runtime.h"

namespace engine {

struct Haptics::State {
    std::unique_ptr<IHaptics> backend = std::make_unique<DesktopHaptics>();
    std::array<int, static_cast<size_t>(HapticImpulse::Count)> counts{};
};

namespace {
Haptics::State& S() {
    return Runtime::Current().State<Haptics::State>();
}
}  // namespace

void Haptics::SetBackend(std::unique_ptr<IHaptics> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<DesktopHaptics>();
}

void Haptics::Impulse(HapticImpulse kind) {
    // Count is the array's size, not a kind, so it and anything above would index past the end.
    if (kind >= HapticImpulse::Count) return;
    State& s = S();
    ++s.counts[static_cast<size_t>(kind)];
    s.backend->Impulse(kind);
}

int Haptics::Count(HapticImpulse kind) {
    if (kind >= HapticImpulse::Count) return 0;
    return S().counts[static_cast<size_t>(kind)];
}

}  // namespace engine
