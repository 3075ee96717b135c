/*
 * Checks that impulses raised through the static engine::Haptics calls reach the installed backend
 * in order, and that the counts include them.
 */
#include "engine/audio/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder final : engine::IHaptics {
    std::vector<engine::HapticImpulse>* out;
    explicit Recorder(std::vector<engine::HapticImpulse>* o) : out(o) {}
    void Impulse(engine::HapticImpulse kind) override { out->push_back(kind); }
};

TEST(Haptics, ImpulsesReachTheBackendAndAreCounted) {
    std::vector<engine::HapticImpulse> seen;
    // Raised before the recorder is installed, so it is missing from `seen` but still counted:
    // Medium ends at 2 while `seen` holds one Medium.
    engine::Haptics::Medium();
    engine::Haptics::SetBackend(std::make_unique<Recorder>(&seen));
    engine::Haptics::Heavy();
    engine::Haptics::Medium();
    EXPECT_EQ(seen, (std::vector{engine::HapticImpulse::Heavy, engine::HapticImpulse::Medium}));
    EXPECT_EQ(engine::Haptics::Count(engine::HapticImpulse::Medium), 2);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticImpulse::Heavy), 1);
    // Back to the desktop's no-op.
    engine::Haptics::SetBackend(nullptr);
    engine::Haptics::Heavy();
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
