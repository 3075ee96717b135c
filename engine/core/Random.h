#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The one seedable source of randomness (xoshiro128**): same seed, same game. Play draws from the
// runtime's; cosmetic streams (particles, the models' variety, sound variations) keep sources of
// their own, so that how a level looks never changes how it plays.
class RandomSource {
public:
    using State = std::array<uint32_t, 4>;

    explicit RandomSource(uint64_t seed = 0x5EED5EEDULL) { Seed(seed); }
    void Seed(uint64_t seed);
    // The seed last given.
    uint64_t seed() const { return _seed; }
    uint32_t NextU32();
    // [0, 1]
    float Value();
    // [0, 1)
    float Fraction();
    // Inclusive float range.
    float Range(float min, float max);
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    bool Chance(float probability) { return Value() < probability; }
    // A random 128-bit id as "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    std::string Guid();

    // The whole state, to continue a sequence exactly where it was.
    State state() const { return _s; }
    void SetState(const State& s) { _s = s; }

private:
    State _s{};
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
