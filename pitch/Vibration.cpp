/*
 * Passes medium and heavy impulses on to the engine's haptics and reads back its count of each.
 * The setting is asked at every impulse, so a change takes effect with the next one.
 */
#include "pitch/Vibration.h"

#include "engine/audio/Haptics.h"
#include "profile/PlayerProfile.h"

namespace Sounds {

bool Haptics::VibrationEnabled() {
    const PlayerControl::PlayerProfile* profile = PlayerControl::PlayerProfile::Instance();
    return profile ? profile->VibrationEnabled() : true;
}

void Haptics::Medium() {
    if (VibrationEnabled()) engine::Haptics::Medium();
}

void Haptics::Heavy() {
    if (VibrationEnabled()) engine::Haptics::Heavy();
}

int Haptics::MediumCount() {
    return engine::Haptics::Count(engine::HapticImpulse::Medium);
}
int Haptics::HeavyCount() {
    return engine::Haptics::Count(engine::HapticImpulse::Heavy);
}

}  // namespace Sounds
