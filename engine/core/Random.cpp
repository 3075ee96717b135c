/*
 * Expands a 64-bit seed into the generator's 128-bit state, then shapes its 32-bit draws into
 * floats, ints and ids. The static functions forward to the current runtime's source, so they
 * share one sequence. Adding, dropping or reordering a draw there changes the results that follow.
 */
#include "engine/core/Random.h"

#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// k must be 1 to 31, as a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    // Stored before SplitMix advances the local copy, so Reseed restarts from the caller's value.
    _seed = seed;
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = static_cast<uint32_t>(a);
    _s[1] = static_cast<uint32_t>(a >> 32);
    _s[2] = static_cast<uint32_t>(b);
    _s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would produce zeros forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t RandomSource::NextU32() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomSource::Value() {
    // A float holds 24 bits exactly; dividing by the largest such value makes 1 reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Fraction() {
    // Dividing by 2^24 instead keeps the largest result just below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span of two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

std::string RandomSource::Guid() {
    uint32_t a = NextU32(), b = NextU32(), c = NextU32(), d = NextU32();
    // Sets the version digit to 4; the next line sets the variant bits.
    b = (b & 0xFFFF0FFFu) | 0x00004000u;
    c = (c & 0x3FFFFFFFu) | 0x80000000u;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%04x%08x", a, b >> 16, b & 0xFFFFu, c >> 16,
                  c & 0xFFFFu, d);
    return buf;
}

RandomSource& Random::Source() {
    return Runtime::Current().random;
}
void Random::InitState(uint64_t seed) {
    Source().Seed(seed);
}
void Random::Reseed() {
    Source().Seed(Source().seed());
}
float Random::value() {
    return Source().Value();
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
int Random::Range(int min, int maxExclusive) {
    return Source().Range(min, maxExclusive);
}
std::string Random::Guid() {
    return Source().Guid();
}

}  // namespace engine
