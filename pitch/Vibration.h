#pragma once
// The game's haptic impulses, given only while the player's vibration setting is on: medium when
// the ball reaches a receiving attacker, heavy on a goal.
namespace Sounds {

class Haptics {
public:
    static void Medium();
    static void Heavy();
    // Impulses that reached the device so far.
    static int MediumCount();
    static int HeavyCount();
    // The profile's setting (on when there is no profile yet).
    static bool VibrationEnabled();
};

}  // namespace Sounds
