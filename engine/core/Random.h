#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The one seedable source of randomness (xoshiro128**): same seed, same game.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5EED5EEDULL) { Seed(seed); }
    void Seed(uint64_t seed);
    // The seed last given.
    uint64_t seed() const { return _seed; }
    uint32_t NextU32();
    // [0, 1]
    float Value();
    // Inclusive float range.
    float Range(float min, float max);
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    bool Chance(float probability) { return Value() < probability; }
    // A random 128-bit id as "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    std::string Guid();

private:
    uint32_t _s[4];
    uint64_t _seed = 0;
};

// Static access to the current runtime's source.
class Random {
public:
    static void InitState(uint64_t seed);
    // Starts the sequence again from the seed last given (the runtime's, or InitState's). The match
    // does this as each level starts, so a level plays the same for the same seed, level and taps
    // wherever it runs: headless, in the window or in a screenshot.
    static void Reseed();
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static std::string Guid();
    static RandomSource& Source();
};

}  // namespace engine
