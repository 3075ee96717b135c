#pragma once
// Stand-in for the haptics plugin: counts the impulses asked for. Callers check the profile's
// vibration setting first.
namespace Sounds {

class Haptics {
public:
    static void Medium();
    static void Heavy();
    static int MediumCount();
    static int HeavyCount();
};

}  // namespace Sounds
